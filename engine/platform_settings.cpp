/*
 * Stores process-wide settings and signals their changes to listeners. Setters return early when
 * the value is unchanged, so repeated reports cause no signals. Once connected, the application's
 * state changes and its quit signal feed the lifecycle state.
 */
#include "engine/platform_settings.h"

#include <QGuiApplication>

namespace velmora::engine {

PlatformSettings& PlatformSettings::instance() {
    static PlatformSettings settings;
    return settings;
}

void PlatformSettings::setReducedMotion(bool reduced) {
    if (_reducedMotion == reduced) {
        return;
    }
    _reducedMotion = reduced;
    Q_EMIT reducedMotionChanged();
}

void PlatformSettings::setTextScaleFactor(double factor) {
    if (_textScale == factor) {
        return;
    }
    _textScale = factor;
    Q_EMIT textScaleFactorChanged();
}

void PlatformSettings::setDevicePixelRatio(double ratio) {
    // The first report must pass even when it equals the default 1.0, because it also turns
    // hasView() true.
    if (_hasView && _devicePixelRatio == ratio) {
        return;
    }
    _devicePixelRatio = ratio;
    _hasView = true;
    Q_EMIT devicePixelRatioChanged();
}

void PlatformSettings::clearView() {
    _hasView = false;
    _devicePixelRatio = 1.0;
    // Emitted even if the ratio was already 1.0, since this signal also announces hasView changes.
    Q_EMIT devicePixelRatioChanged();
}

LifecycleState PlatformSettings::fromApplicationState(Qt::ApplicationState state) {
    switch (state) {
    case Qt::ApplicationActive:
        return LifecycleState::Resumed;
    case Qt::ApplicationInactive:
        return LifecycleState::Inactive;
    case Qt::ApplicationHidden:
        return LifecycleState::Hidden;
    case Qt::ApplicationSuspended:
        return LifecycleState::Paused;
    }
    // Reached only for a value outside the four named states.
    return LifecycleState::Inactive;
}

void PlatformSettings::setLifecycleState(LifecycleState state) {
    if (_lifecycle == state) {
        return;
    }
    _lifecycle = state;
    Q_EMIT lifecycleStateChanged(state);
}

void trackApplicationLifecycle() {
    auto* app = qGuiApp;
    // Without an application object nothing is connected, so call this after constructing it.
    if (app == nullptr) {
        return;
    }
    auto& settings = PlatformSettings::instance();
    QObject::connect(app, &QGuiApplication::applicationStateChanged, &settings,
                     [&settings](Qt::ApplicationState state) {
                         settings.setLifecycleState(PlatformSettings::fromApplicationState(state));
                     });
    QObject::connect(app, &QCoreApplication::aboutToQuit, &settings,
                     [&settings]() { settings.setLifecycleState(LifecycleState::Detached); });
}

} // namespace velmora::engine
