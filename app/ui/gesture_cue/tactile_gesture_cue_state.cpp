/*
 * Decides when the idle hint shows and how far its loop has run, from an idle timer, pointer
 * traffic, controller directives and property changes. Most inputs end in hideCue,
 * scheduleIdleTimer or both; when the timer fires, showCue makes the hint visible and
 * syncAnimation starts the frames. A frame carries no data: it emits frameChanged, and readers
 * work out progress anew from the scheduler's clock and _loopStart. Nothing shows before
 * componentComplete has run, because canPresent needs _dependenciesKnown.
 */
#include "app/ui/gesture_cue/tactile_gesture_cue_state.h"

#include "app/ui/gesture_cue/gesture_cue_geometry.h"
#include "app/ui/gesture_cue/gesture_cue_input_watcher.h"
#include "app/ui/gesture_cue/tactile_gesture_cue_controller.h"
#include "engine/platform_settings.h"

#include <QQuickItem>

#include <algorithm>

namespace velmora {

TactileGestureCueState::TactileGestureCueState(QObject* parent)
    : TactileGestureCueState(GestureCueScheduler::createDefault(), parent) {}

TactileGestureCueState::TactileGestureCueState(std::unique_ptr<GestureCueScheduler> scheduler,
                                               QObject* parent)
    : QObject(parent), _scheduler(std::move(scheduler)),
      _watcher(std::make_unique<GestureCueInputWatcher>(*this)) {
    // Null makes the hint create its own controller, so _controller is set from the start.
    takeController(nullptr);
    connect(&engine::PlatformSettings::instance(), &engine::PlatformSettings::reducedMotionChanged,
            this, &TactileGestureCueState::onReducedMotionChanged);
}

TactileGestureCueState::~TactileGestureCueState() {
    // The watcher goes first so no late event reaches a half-destroyed state.
    _watcher.reset();
    // Both callbacks capture this, so they must be stopped while the members they use still exist.
    _scheduler->cancelIdleTimer();
    _scheduler->stopFrames();
}

// QML calls this once the initial properties are set, so the first idle delay uses their final
// values. Reduced motion is first read here; onReducedMotionChanged ignores changes before this
// point.
void TactileGestureCueState::componentComplete() {
    if (_dependenciesKnown) {
        return;
    }
    _dependenciesKnown = true;
    const bool reduced = engine::PlatformSettings::instance().reducedMotion();
    if (reduced != _reducedMotion) {
        _reducedMotion = reduced;
        Q_EMIT reducedMotionChanged();
        Q_EMIT frameChanged();
    }
    scheduleIdleTimer();
}

void TactileGestureCueState::setMode(TactileGestureCueMode mode) {
    if (_mode == mode) {
        return;
    }
    _mode = mode;
    Q_EMIT modeChanged();
    // A visible hint starts its loop over, so the new stroke is not joined halfway. A hidden one
    // starts from 0 when it is next shown.
    if (_visible) {
        syncAnimation(true);
    }
}

void TactileGestureCueState::setController(TactileGestureCueController* controller) {
    if (controller != nullptr && controller == _controller) {
        return;
    }
    // Null asks for an own controller, so there is nothing to do when one is already in use.
    if (controller == nullptr && _ownsController) {
        return;
    }
    hideCue();
    takeController(controller);
    Q_EMIT controllerChanged();
    scheduleIdleTimer();
}

void TactileGestureCueState::takeController(TactileGestureCueController* controller) {
    if (_controller) {
        disconnect(_controller, nullptr, this, nullptr);
        // A given controller is only disconnected, since it belongs to someone else.
        if (_ownsController) {
            delete _controller.data();
        }
    }
    _ownsController = controller == nullptr;
    _controller = _ownsController ? new TactileGestureCueController(this) : controller;
    // Directives sent before the controller was attached count as seen and are not replayed.
    _seenRevision = _controller->revision();
    connect(_controller, &TactileGestureCueController::changed, this,
            &TactileGestureCueState::onControllerChanged);
    if (!_ownsController) {
        // A given controller that goes away leaves the hint with one of its own.
        connect(_controller, &QObject::destroyed, this, [this] {
            // _ownsController is still false here, so setController(nullptr) passes both early
            // returns and creates a replacement.
            _controller.clear();
            setController(nullptr);
        });
    }
}

void TactileGestureCueState::onControllerChanged() {
    if (!_controller || _controller->revision() == _seenRevision) {
        return;
    }
    _seenRevision = _controller->revision();
    const auto directive = _controller->lastDirective();
    if (!directive) {
        return;
    }
    switch (*directive) {
    case TactileGestureCueController::Directive::Pause:
        // No timer starts and no paused flag is kept: the hint stays away until another path calls
        // scheduleIdleTimer, such as a resume, a hover or the last pointer lifting.
        hideCue();
        break;
    case TactileGestureCueController::Directive::Resume:
    case TactileGestureCueController::Directive::Interaction:
        hideCue();
        scheduleIdleTimer();
        break;
    case TactileGestureCueController::Directive::ShowNow:
        showCue();
        break;
    }
}

void TactileGestureCueState::setEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    Q_EMIT enabledChanged();
    // Enabling alone may not be enough: canPresent also needs the ticker and a completed
    // component.
    if (canPresent()) {
        scheduleIdleTimer();
    } else {
        hideCue();
    }
}

void TactileGestureCueState::setIdleDelay(int ms) {
    ms = std::max(0, ms);
    if (_idleDelay == ms) {
        return;
    }
    _idleDelay = ms;
    Q_EMIT idleDelayChanged();
    // A running wait starts over with the full new delay; a hint already on show is left alone.
    if (!_visible) {
        scheduleIdleTimer();
    }
}

void TactileGestureCueState::setCycle(int ms) {
    // At least 1, because progress divides by the cycle and takes a remainder with it.
    ms = std::max(1, ms);
    if (_cycle == ms) {
        return;
    }
    // Keep the loop where it is and let it run on at the new pace.
    const double value = progress();
    _cycle = ms;
    Q_EMIT cycleChanged();
    if (_animating) {
        // For example, 750 ms into a 3000 ms cycle the value is 0.25. With a new cycle of 6000 the
        // start moves to 1500 ms ago, which still gives 0.25.
        _loopStart = _scheduler->nowMs() - static_cast<qint64>(value * _cycle);
    }
    Q_EMIT frameChanged();
}

void TactileGestureCueState::setTickerEnabled(bool enabled) {
    if (_tickerEnabled == enabled) {
        return;
    }
    _tickerEnabled = enabled;
    Q_EMIT tickerEnabledChanged();
    // Until the component is complete the flag is only stored; componentComplete starts the timer.
    if (!_dependenciesKnown) {
        return;
    }
    if (!enabled) {
        hideCue();
    } else if (!_visible) {
        scheduleIdleTimer();
    }
}

QQuickItem* TactileGestureCueState::target() const {
    // The watcher is null once the destructor has reset it.
    return _watcher ? _watcher->target() : nullptr;
}

void TactileGestureCueState::setTarget(QQuickItem* target) {
    if (this->target() == target) {
        return;
    }
    _watcher->setTarget(target);
    Q_EMIT targetChanged();
}

void TactileGestureCueState::setLayoutSize(QSizeF size) {
    if (_layoutSize == size) {
        return;
    }
    _layoutSize = size;
    Q_EMIT geometryChanged();
}

void TactileGestureCueState::setScreenSize(QSizeF size) {
    if (_screenSize == size) {
        return;
    }
    _screenSize = size;
    Q_EMIT geometryChanged();
}

void TactileGestureCueState::setAlignment(QPointF alignment) {
    if (_alignment == alignment) {
        return;
    }
    _alignment = alignment;
    Q_EMIT geometryChanged();
}

void TactileGestureCueState::setOffset(QPointF offset) {
    if (_offset == offset) {
        return;
    }
    _offset = offset;
    Q_EMIT geometryChanged();
}

QRectF TactileGestureCueState::square() const {
    return gesture_cue::cueSquare(_layoutSize, _screenSize, _alignment, _offset);
}

QRectF TactileGestureCueState::paintArea() const {
    // The width serves for both directions. With an extent of 200 and a fraction of 0.25, say, the
    // area would start at -50, -50 and be 300 on each side.
    const double extent = square().width();
    const double margin = extent * gesture_cue::kPaintMarginFraction;
    return {-margin, -margin, extent + 2.0 * margin, extent + 2.0 * margin};
}

bool TactileGestureCueState::idleTimerActive() const {
    return _scheduler->idleTimerActive();
}

double TactileGestureCueState::progress() const {
    if (!_animating) {
        return _value;
    }
    // A start later than the clock counts as 0. The remainder wraps the loop, so the running value
    // stays below 1: 7500 ms at a cycle of 3000 leaves 1500, which is 0.5.
    const qint64 elapsed = std::max<qint64>(0, _scheduler->nowMs() - _loopStart);
    return static_cast<double>(elapsed % _cycle) / _cycle;
}

double TactileGestureCueState::paintProgress() const {
    return _reducedMotion ? gesture_cue::kStillProgress : progress();
}

void TactileGestureCueState::pointerDown(qint64 id) {
    // A repeated id does not change the count, so it emits nothing, but it still hides the hint.
    if (_pointers.insert(id).second) {
        Q_EMIT pointersDownChanged();
    }
    hideCue();
}

void TactileGestureCueState::pointerUp(qint64 id) {
    // Ids that were not down are ignored, so a stray release cannot restart the delay. With
    // several pointers down, only the last one lifting starts it.
    if (_pointers.erase(id) == 0) {
        return;
    }
    Q_EMIT pointersDownChanged();
    if (_pointers.empty()) {
        scheduleIdleTimer();
    }
}

void TactileGestureCueState::pointerHover() {
    // Each hover restarts the delay from zero. While a pointer is down, scheduleIdleTimer only
    // cancels.
    hideCue();
    scheduleIdleTimer();
}

void TactileGestureCueState::pointerSignal() {
    hideCue();
    scheduleIdleTimer();
}

void TactileGestureCueState::scheduleIdleTimer() {
    // Cancelling first keeps at most one timer pending, and leaves none when the conditions below
    // fail.
    _scheduler->cancelIdleTimer();
    if (canPresent() && !_visible && _pointers.empty()) {
        _scheduler->startIdleTimer(_idleDelay, [this] {
            showCue();
            // The timer is spent now, also when the hint could not show.
            noteIdleTimer();
        });
    }
    noteIdleTimer();
}

void TactileGestureCueState::cancelIdleTimer() {
    _scheduler->cancelIdleTimer();
    noteIdleTimer();
}

void TactileGestureCueState::noteIdleTimer() {
    // Emits only when the state differs from the last one reported, so cancelling and restarting
    // within scheduleIdleTimer stays silent. Every path that starts, cancels or spends the timer
    // must end here.
    if (_timerWasActive != idleTimerActive()) {
        _timerWasActive = idleTimerActive();
        Q_EMIT idleTimerActiveChanged();
    }
}

void TactileGestureCueState::showCue() {
    // Checked again here because a ShowNow directive arrives without going through the timer.
    if (!canPresent() || !_pointers.empty()) {
        return;
    }
    cancelIdleTimer();
    if (!_visible) {
        _visible = true;
        Q_EMIT cueVisibleChanged();
    }
    // Showing a hint that is already visible restarts its loop from 0.
    syncAnimation(true);
}

void TactileGestureCueState::hideCue() {
    cancelIdleTimer();
    // Must come before the reset below, because stopping stores the current progress in _value.
    stopAnimation();
    if (_value != 0.0) {
        _value = 0.0;
        Q_EMIT frameChanged();
    }
    if (_visible) {
        _visible = false;
        Q_EMIT cueVisibleChanged();
    }
}

void TactileGestureCueState::syncAnimation(bool restart) {
    if (!(_visible && !_reducedMotion && _tickerEnabled)) {
        stopAnimation();
        return;
    }
    if (restart) {
        _value = 0.0;
    } else {
        _value = progress();
    }
    // Places the start in the past so that progress yields _value now: 0.4 of a 3000 ms cycle
    // means 1200 ms ago.
    _loopStart = _scheduler->nowMs() - static_cast<qint64>(_value * _cycle);
    setAnimating(true);
    _scheduler->startFrames([this] { Q_EMIT frameChanged(); });
    Q_EMIT frameChanged();
}

void TactileGestureCueState::stopAnimation() {
    if (!_animating) {
        return;
    }
    // Read while _animating is still true; afterwards progress would return the old _value.
    _value = progress();
    _scheduler->stopFrames();
    setAnimating(false);
    Q_EMIT frameChanged();
}

void TactileGestureCueState::setAnimating(bool animating) {
    if (_animating == animating) {
        return;
    }
    _animating = animating;
    Q_EMIT animatingChanged();
}

void TactileGestureCueState::onReducedMotionChanged() {
    const bool reduced = engine::PlatformSettings::instance().reducedMotion();
    if (!_dependenciesKnown || reduced == _reducedMotion) {
        return;
    }
    _reducedMotion = reduced;
    Q_EMIT reducedMotionChanged();
    if (_visible) {
        // When reduced motion turns on, this only stops the loop; when it turns off, the loop
        // starts from 0.
        syncAnimation(!reduced);
    }
    Q_EMIT frameChanged();
}

} // namespace velmora
