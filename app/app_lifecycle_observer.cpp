/*
 * Turns lifecycle changes into analytics calls: leaving the foreground stores a time, and resuming
 * consumes it to work out how long the app was away.
 */
#include "app/app_lifecycle_observer.h"

#include "app/platform/detached_task.h"
#include "app/services/ad_service.h"
#include "app/services/analytics_service.h"

namespace velmora {

AppLifecycleObserver::AppLifecycleObserver(AnalyticsService& analytics, Clock now, QObject* parent)
    : QObject(parent), _analytics(analytics),
      _now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); })) {}

void AppLifecycleObserver::attach(engine::PlatformSettings& settings) {
    connect(&settings, &engine::PlatformSettings::lifecycleStateChanged, this,
            &AppLifecycleObserver::didChangeAppLifecycleState);
}

void AppLifecycleObserver::didChangeAppLifecycleState(engine::LifecycleState state) {
    using engine::LifecycleState;
    switch (state) {
    case LifecycleState::Paused:
    case LifecycleState::Inactive:
    case LifecycleState::Hidden:
        // Several of these states can arrive in a row, so the first time is kept and the whole
        // absence is measured.
        if (!_pauseTime) {
            _pauseTime = _now();
        }
        break;
    case LifecycleState::Resumed: {
        // Reading and clearing in one step keeps a second resume from reporting the same pause
        // again.
        const std::optional<QDateTime> pausedAt = std::exchange(_pauseTime, std::nullopt);
        if (pausedAt) {
            // Whole seconds only: 999 ms becomes 0 and is not logged, nor is a negative span after
            // the clock was set back.
            const qint64 seconds = pausedAt->msecsTo(_now()) / 1000;
            if (seconds > 0) {
                detach(_analytics.logSessionResume(seconds), "[Analytics]");
            }
        }
        detach(_analytics.maybeLogSecondSessionStart(), "[Analytics]");
        break;
    }
    case LifecycleState::Detached:
        AdService::instance().dispose();
        break;
    }
}

} // namespace velmora
