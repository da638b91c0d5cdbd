#pragma once

#include "engine/platform_settings.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace velmora {

class AnalyticsService;

// Measures time spent in the background for the resume event and disposes
// the ad service when the app is detached.
class AppLifecycleObserver : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit AppLifecycleObserver(AnalyticsService& analytics, Clock now = {},
                                  QObject* parent = nullptr);

    void didChangeAppLifecycleState(engine::LifecycleState state);
    // Follows the process-wide lifecycle state from now on.
    void attach(engine::PlatformSettings& settings);
    const std::optional<QDateTime>& pauseTime() const { return _pauseTime; }

private:
    AnalyticsService& _analytics;
    Clock _now;
    std::optional<QDateTime> _pauseTime;
};

} // namespace velmora
