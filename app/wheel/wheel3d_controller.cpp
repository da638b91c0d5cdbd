/*
 * Passes wheel input to a physics model and distributes the results. Input methods refuse to work
 * once disposed, let the model compute, then go through one publishing step that informs the
 * attached stage first and the listeners second, the latter only on a change. Stage attachment and
 * readiness are tracked separately, and losing a ready stage is announced later through the
 * after-frame callback.
 */
#include "app/wheel/wheel3d_controller.h"

#include "app/platform/errors.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace velmora {

namespace {

// The stage's frame ends when control returns to the event loop.
void postToEventLoop(std::function<void()> callback) {
    // Without an application object there is no loop to post to, and the callback is dropped.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, std::move(callback), Qt::QueuedConnection);
    }
}

} // namespace

Wheel3dController::Wheel3dController(int sliceCount, AfterFrame afterFrame)
    : _physics(sliceCount), _afterFrame(afterFrame ? std::move(afterFrame) : postToEventLoop),
      _self(std::make_shared<Wheel3dController*>(this)) {}

Wheel3dController::~Wheel3dController() = default;

Wheel3dSnapshot Wheel3dController::snapshot() const {
    ensureUsable();
    return _physics.snapshot();
}

int Wheel3dController::selectedIndex() const {
    return snapshot().selectedIndex;
}

double Wheel3dController::visualAngle() const {
    ensureUsable();
    return _physics.visualAngle();
}

int Wheel3dController::sliceCount() const {
    ensureUsable();
    return _physics.sliceCount();
}

bool Wheel3dController::isDragging() const {
    return snapshot().phase == Wheel3dMotionPhase::Dragging;
}

bool Wheel3dController::isMoving() const {
    const Wheel3dMotionPhase phase = snapshot().phase;
    return phase == Wheel3dMotionPhase::Coasting || phase == Wheel3dMotionPhase::Settling;
}

void Wheel3dController::flick(const std::optional<Wheel3dOutcome>& outcome) {
    ensureUsable();
    publish(_physics.flick(outcome, 1.0, 0.24));
}

void Wheel3dController::beginDrag() {
    ensureUsable();
    publish(_physics.beginDrag());
}

void Wheel3dController::dragByRadians(double deltaRadians, double elapsedSeconds) {
    ensureUsable();
    publish(_physics.dragBy(deltaRadians, elapsedSeconds));
}

void Wheel3dController::endDrag(const std::optional<Wheel3dOutcome>& outcome,
                                std::optional<double> angularVelocity) {
    ensureUsable();
    publish(_physics.endDrag(angularVelocity, outcome));
}

Wheel3dAdvanceResult Wheel3dController::advance(double frameDelta) {
    ensureUsable();
    Wheel3dAdvanceResult result = _physics.advance(frameDelta);
    publish(result);
    return result;
}

void Wheel3dController::configureSliceCount(int value) {
    ensureUsable();
    _physics.configureSliceCount(value);
    // The new count is published as a result without detents or a stop, so it takes the same path
    // to the stage and listeners as a motion step.
    publish(Wheel3dAdvanceResult{_physics.snapshot(), {}, std::nullopt});
}

void Wheel3dController::setReducedMotion(bool on) {
    ensureUsable();
    publish(_physics.setReducedMotion(on));
}

Wheel3dController::ListenerId Wheel3dController::addListener(Listener listener) {
    ensureUsable();
    const ListenerId id = _nextListenerId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void Wheel3dController::removeListener(ListenerId id) {
    // Entries are matched by id, so an unknown or already removed one is ignored, and the call is
    // still allowed after disposal.
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

// Neither the stage nor the listeners are told, and repeating the call changes nothing.
void Wheel3dController::dispose() {
    _disposed = true;
    _ready = false;
    _stage = nullptr;
    _listeners.clear();
}

void Wheel3dController::attachStage(Wheel3dStageSink* stage) {
    ensureUsable();
    _stage = stage;
    // Takes the current state as the baseline, so the next publish is compared with the state at
    // attaching. Attaching itself sends the stage no result.
    _lastSnapshot = _physics.snapshot();
}

void Wheel3dController::detachStage(Wheel3dStageSink* stage) {
    // A replaced stage may detach after its successor attached; it no longer matches and must not
    // clear the newer pointer.
    if (stage == nullptr || stage != _stage) {
        return;
    }
    _stage = nullptr;
    if (!_ready || _disposed) {
        return;
    }
    _ready = false;
    // Losing the stage is reported only once the frame is over, and only when
    // no other stage has taken over and become ready meanwhile.
    _afterFrame([weak = std::weak_ptr<Wheel3dController*>(_self)] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        Wheel3dController* controller = *self;
        // An attached stage silences this even when it is not ready yet, since its own
        // setStageReady(true) notifies when it comes.
        if (!controller->_disposed && controller->_stage == nullptr && !controller->_ready) {
            controller->notifyListeners();
        }
    });
}

void Wheel3dController::setStageReady(bool ready) {
    if (ready == _ready || _disposed) {
        return;
    }
    _ready = ready;
    notifyListeners();
}

void Wheel3dController::ensureUsable() const {
    if (_disposed) {
        throw StateError("Wheel3dController has been disposed");
    }
}

void Wheel3dController::publish(const Wheel3dAdvanceResult& result) {
    // The stage goes first, so it has received the new state by the time listeners run. Its
    // handler could dispose the controller, hence the check before notifying.
    if (_stage) {
        _stage->handlePhysicsResult(result);
    }
    // The selected index follows from the angle, so comparing whole snapshots
    // asks nothing more than a change of a drawn field.
    const bool changed = !_lastSnapshot || !result.detents.empty() || result.settled ||
                         *_lastSnapshot != result.snapshot;
    // Stored before notifying, so that a publish triggered by a listener is compared with this
    // result rather than an older one.
    _lastSnapshot = result.snapshot;
    if (!_disposed && changed) {
        notifyListeners();
    }
}

void Wheel3dController::notifyListeners() {
    // A listener may add or remove listeners: those removed meanwhile are not
    // called, those added wait for the next notification.
    std::vector<ListenerId> ids;
    // Ids are collected rather than iterators, because adding a listener during a callback can
    // reallocate the vector.
    ids.reserve(_listeners.size());
    for (const auto& entry : _listeners) {
        ids.push_back(entry.first);
    }
    for (const ListenerId id : ids) {
        if (_disposed) {
            return;
        }
        const auto it = std::find_if(_listeners.begin(), _listeners.end(),
                                     [id](const auto& entry) { return entry.first == id; });
        if (it != _listeners.end()) {
            // The copy keeps the function alive while it runs; a listener that removes itself
            // would otherwise destroy the stored one in the middle of its call.
            const Listener listener = it->second;
            listener();
        }
    }
}

} // namespace velmora
