#pragma once

#include "engine/export.h"

#include <QObject>

namespace velmora::engine {

// Application lifecycle states as the App library sees them.
enum class LifecycleState { Resumed, Inactive, Hidden, Paused, Detached };

// Platform settings the toolkit does not expose: reduced motion, text scale,
// the view's device pixel ratio and the lifecycle state. One instance per
// process, in the engine library, so both sides of the App boundary share it.
class VELMORA_ENGINE_EXPORT PlatformSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
    Q_PROPERTY(double textScaleFactor READ textScaleFactor WRITE setTextScaleFactor NOTIFY textScaleFactorChanged)
    Q_PROPERTY(double devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY devicePixelRatioChanged)
    Q_PROPERTY(bool hasView READ hasView NOTIFY devicePixelRatioChanged)

public:
    static PlatformSettings& instance();

    bool reducedMotion() const { return _reducedMotion; }
    void setReducedMotion(bool reduced);
    double textScaleFactor() const { return _textScale; }
    void setTextScaleFactor(double factor);
    // 1.0 and hasView() false until a view reports its ratio.
    double devicePixelRatio() const { return _devicePixelRatio; }
    void setDevicePixelRatio(double ratio);
    bool hasView() const { return _hasView; }
    void clearView();

    LifecycleState lifecycleState() const { return _lifecycle; }
    // Maps a Qt::ApplicationState onto the lifecycle states.
    static LifecycleState fromApplicationState(Qt::ApplicationState state);
    void setLifecycleState(LifecycleState state);

Q_SIGNALS:
    void reducedMotionChanged();
    void textScaleFactorChanged();
    void devicePixelRatioChanged();
    void lifecycleStateChanged(velmora::engine::LifecycleState state);

private:
    PlatformSettings() = default;
    bool _reducedMotion = false;
    double _textScale = 1.0;
    double _devicePixelRatio = 1.0;
    bool _hasView = false;
    LifecycleState _lifecycle = LifecycleState::Resumed;
};

// Follows QGuiApplication's state and quit, feeding PlatformSettings.
VELMORA_ENGINE_EXPORT void trackApplicationLifecycle();

} // namespace velmora::engine
