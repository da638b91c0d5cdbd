#pragma once

#include "app/ui/gesture_cue/gesture_cue_scheduler.h"
#include "app/ui/gesture_cue/tactile_gesture_cue_controller.h"
#include "app/ui/gesture_cue/tactile_gesture_cue_mode.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <set>

class QQuickItem;

namespace velmora {

class GestureCueInputWatcher;

// When the idle ghost-finger hint shows, how far its loop has run and where its
// square sits. TactileGestureCue.qml binds to it; pointers over `target` are
// watched from the window without being taken from the stage.
class TactileGestureCueState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(
        velmora::gesture_cue::TactileGestureCueMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(velmora::TactileGestureCueController* controller READ controller WRITE setController
                   NOTIFY controllerChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int idleDelay READ idleDelay WRITE setIdleDelay NOTIFY idleDelayChanged)
    Q_PROPERTY(int cycle READ cycle WRITE setCycle NOTIFY cycleChanged)
    Q_PROPERTY(
        bool tickerEnabled READ tickerEnabled WRITE setTickerEnabled NOTIFY tickerEnabledChanged)
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QSizeF layoutSize READ layoutSize WRITE setLayoutSize NOTIFY geometryChanged)
    Q_PROPERTY(QSizeF screenSize READ screenSize WRITE setScreenSize NOTIFY geometryChanged)
    Q_PROPERTY(QPointF alignment READ alignment WRITE setAlignment NOTIFY geometryChanged)
    Q_PROPERTY(QPointF offset READ offset WRITE setOffset NOTIFY geometryChanged)
    Q_PROPERTY(QRectF square READ square NOTIFY geometryChanged)
    Q_PROPERTY(QRectF paintArea READ paintArea NOTIFY geometryChanged)
    Q_PROPERTY(bool cueVisible READ cueVisible NOTIFY cueVisibleChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)
    Q_PROPERTY(bool idleTimerActive READ idleTimerActive NOTIFY idleTimerActiveChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)
    Q_PROPERTY(int pointersDown READ pointersDown NOTIFY pointersDownChanged)
    Q_PROPERTY(double progress READ progress NOTIFY frameChanged)
    Q_PROPERTY(double paintProgress READ paintProgress NOTIFY frameChanged)

public:
    explicit TactileGestureCueState(QObject* parent = nullptr);
    explicit TactileGestureCueState(std::unique_ptr<GestureCueScheduler> scheduler,
                                    QObject* parent = nullptr);
    ~TactileGestureCueState() override;

    TactileGestureCueMode mode() const { return _mode; }
    void setMode(TactileGestureCueMode mode);
    // The given controller, or the one this hint owns while none is given.
    TactileGestureCueController* controller() const { return _controller; }
    void setController(TactileGestureCueController* controller);
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    int idleDelay() const { return _idleDelay; }
    void setIdleDelay(int ms);
    int cycle() const { return _cycle; }
    void setCycle(int ms);
    // False while the page is not on show (covered, hidden): nothing plays then.
    bool tickerEnabled() const { return _tickerEnabled; }
    void setTickerEnabled(bool enabled);
    QQuickItem* target() const;
    void setTarget(QQuickItem* target);

    QSizeF layoutSize() const { return _layoutSize; }
    void setLayoutSize(QSizeF size);
    QSizeF screenSize() const { return _screenSize; }
    void setScreenSize(QSizeF size);
    QPointF alignment() const { return _alignment; }
    void setAlignment(QPointF alignment);
    QPointF offset() const { return _offset; }
    void setOffset(QPointF offset);
    // The hint square in the stage's coordinates; empty when the stage has no usable size.
    QRectF square() const;
    // The painted area relative to the square: larger, so glow and hand are not cut off.
    QRectF paintArea() const;

    bool cueVisible() const { return _visible; }
    bool animating() const { return _animating; }
    bool idleTimerActive() const;
    bool reducedMotion() const { return _reducedMotion; }
    int pointersDown() const { return static_cast<int>(_pointers.size()); }
    bool canPresent() const { return _dependenciesKnown && _enabled && _tickerEnabled; }
    // The loop value, 0 .. 1.
    double progress() const;
    // What the painter draws: the loop, or the still pose under reduced motion.
    double paintProgress() const;

    // Pointer traffic over the stage; ids are the watcher's.
    void pointerDown(qint64 id);
    void pointerUp(qint64 id);
    void pointerHover();
    void pointerSignal();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void modeChanged();
    void controllerChanged();
    void enabledChanged();
    void idleDelayChanged();
    void cycleChanged();
    void tickerEnabledChanged();
    void targetChanged();
    void geometryChanged();
    void cueVisibleChanged();
    void animatingChanged();
    void idleTimerActiveChanged();
    void reducedMotionChanged();
    void pointersDownChanged();
    void frameChanged();

private:
    void scheduleIdleTimer();
    void cancelIdleTimer();
    void noteIdleTimer();
    void showCue();
    void hideCue();
    void syncAnimation(bool restart);
    void stopAnimation();
    void setAnimating(bool animating);
    void takeController(TactileGestureCueController* controller);
    void onControllerChanged();
    void onReducedMotionChanged();

    std::unique_ptr<GestureCueScheduler> _scheduler;
    std::unique_ptr<GestureCueInputWatcher> _watcher;
    TactileGestureCueMode _mode = TactileGestureCueMode::UpwardFlick;
    QPointer<TactileGestureCueController> _controller;
    bool _ownsController = false;
    int _seenRevision = 0;
    bool _enabled = true;
    int _idleDelay = 4000;
    int _cycle = 3000;
    bool _tickerEnabled = true;
    bool _dependenciesKnown = false;
    bool _reducedMotion = false;
    bool _visible = false;
    bool _animating = false;
    bool _timerWasActive = false;
    std::set<qint64> _pointers;
    // The loop: its value when stopped, and when value 0 was (or would have been) while running.
    double _value = 0.0;
    qint64 _loopStart = 0;
    QSizeF _layoutSize;
    QSizeF _screenSize;
    QPointF _alignment;
    QPointF _offset;
};

} // namespace velmora
