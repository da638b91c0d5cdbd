/*
 * Runs the wheel's frame loop and carries input and results between the view, the motion springs
 * and the controller. Pointer and key events go to _motion, which drives the controller. onFrame()
 * steps the springs, advances the controller and renders; the controller's result comes back
 * through handlePhysicsResult(), which moves the scene and calls out to the screen. The scene is
 * rebuilt whole when slices, size or surface readiness change, so raw pointers into it do not
 * outlive a rebuild. The controller is borrowed and may be null or disposed, so both are checked
 * before it is used.
 */
#include "app/wheel/wheel3d_stage.h"

#include "app/ui/surface/surface_helpers.h"
#include "app/wheel/wheel3d_scene.h"
#include "engine/platform_settings.h"
#include "scene3d/renderers/web_gl_renderer.h"

#include <QCryptographicHash>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace velmora {
namespace {

// Measured from the size of the last build, not the last resize, so small steps add up: after a
// build at 400 wide, 403 keeps the scene and 404 replaces it.
constexpr int kRebuildPixels = 4;
// Frames keep running this long after the wheel and every spring came to rest.
constexpr double kIdleTailSeconds = 0.4;

} // namespace

Wheel3dStage::Wheel3dStage(QQuickItem* parent) : SurfaceView(parent) {
    setAlpha(true);
    // Smooth slice edges and rims; on llvmpipe 4 x costs about as much as none.
    setSamples(4);
    setPixelRatio(capped3dPixelRatio());
    setActiveFocusOnTab(true);
    _clock.start();
    applyAngleFramebufferWorkaround(*this);
    setPointerHandler([this](const SurfacePointerEvent& event) { onPointer(event); });
    setFrameCallback([this](double delta) { onFrame(delta); });
    connect(&engine::PlatformSettings::instance(), &engine::PlatformSettings::reducedMotionChanged,
            this, &Wheel3dStage::synchronizeReducedMotion);
    connect(this, &SurfaceView::readyChanged, this, [this] {
        // Losing the surface drops the flag, yet buildScene() still runs; it raises the flag again
        // only when isReady() holds.
        if (!isReady()) {
            setStageReady(false);
        }
        buildScene();
    });
}

Wheel3dStage::~Wheel3dStage() {
    // The controller object must still exist here, even if disposed, because isDisposed() is
    // called through the raw pointer.
    if (_controller != nullptr && !_controller->isDisposed()) {
        _controller->detachStage(this);
    }
}

// Swaps controllers in a fixed order: detach from the old one, match the slice count, attach, hand
// over readiness, then copy the current state. The same pointer again does nothing, and a disposed
// controller is stored as null.
void Wheel3dStage::setController(Wheel3dController* controller) {
    if (controller == _controller) {
        return;
    }
    if (_controller != nullptr && !_controller->isDisposed()) {
        _controller->detachStage(this);
    }
    _controller = controller;
    _motion.setController(controller);
    if (_controller == nullptr || _controller->isDisposed()) {
        _controller = nullptr;
        return;
    }
    // With fewer than two slices the controller keeps the count it has.
    if (_controller->sliceCount() != std::max<int>(2, static_cast<int>(_slices.size())) &&
        _slices.size() >= 2) {
        _controller->configureSliceCount(static_cast<int>(_slices.size()));
    }
    _controller->attachStage(this);
    if (_stageReady) {
        _controller->setStageReady(true);
    }
    // Recording the current phase and selection as already seen keeps the next result from
    // reporting them as changes.
    const Wheel3dSnapshot snapshot = _controller->snapshot();
    _lastPhase = snapshot.phase;
    _lastSelected = snapshot.selectedIndex;
    syncScene();
    synchronizeReducedMotion();
}

void Wheel3dStage::synchronizeReducedMotion() {
    if (_controller == nullptr || _controller->isDisposed()) {
        return;
    }
    const bool wanted = engine::PlatformSettings::instance().reducedMotion();
    if (wanted == _controller->snapshot().reducedMotion || _pendingReducedMotion == wanted) {
        return;
    }
    // Filters repeats: a second call with the same wish returns above while this one is queued.
    // The queued call checks the wish and the controller again, since either may change before the
    // event loop runs it.
    _pendingReducedMotion = wanted;
    QPointer<Wheel3dStage> self(this);
    QTimer::singleShot(0, this, [self, wanted] {
        if (!self || self->_pendingReducedMotion != wanted) {
            return;
        }
        self->_pendingReducedMotion.reset();
        Wheel3dController* controller = self->_controller;
        if (controller != nullptr && !controller->isDisposed() &&
            controller->snapshot().reducedMotion != wanted) {
            controller->setReducedMotion(wanted);
        }
    });
}

// Packs the first eight bytes of a SHA-1 into one number, high byte first, to detect a changed
// list. Slice order counts too, because the slices are hashed in sequence.
quint64 Wheel3dStage::revisionOf(const QList<Wheel3dSlice>& slices) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const Wheel3dSlice& slice : slices) {
        hash.addData(slice.id.toUtf8());
        // The separators keep field borders in the hash: without them id "a" with label "bc" would
        // feed the same bytes as "ab" with "c".
        hash.addData(QByteArrayView("\x1f", 1));
        hash.addData(slice.label.toUtf8());
        hash.addData(QByteArrayView("\x1f", 1));
        hash.addData(QByteArray::number(slice.color.rgba()));
        hash.addData(QByteArrayView("\x1e", 1));
    }
    const QByteArray digest = hash.result();
    quint64 value = 0;
    for (int i = 0; i < 8; ++i) {
        value = (value << 8) | static_cast<quint8>(digest[i]);
    }
    return value;
}

// The controller's count is matched before the rebuild, because buildScene() syncs the new scene
// from the controller's snapshot. An equal revision skips the rebuild, but selectionChanged still
// goes out so that the label is read again.
void Wheel3dStage::setSlices(const QList<Wheel3dSlice>& slices) {
    const quint64 revision = revisionOf(slices);
    _slices = slices;
    if (_controller != nullptr && !_controller->isDisposed() && slices.size() >= 2 &&
        _controller->sliceCount() != slices.size()) {
        _controller->configureSliceCount(static_cast<int>(slices.size()));
    }
    if (revision != _revision) {
        _revision = revision;
        buildScene();
    }
    Q_EMIT selectionChanged();
}

void Wheel3dStage::setPlannedOutcome(std::optional<Wheel3dOutcome> outcome) {
    _motion.setPlannedOutcome(std::move(outcome));
}

void Wheel3dStage::refresh() { requestFrame(); }

QString Wheel3dStage::selectedLabel() const {
    if (_controller == nullptr || _controller->isDisposed()) {
        return {};
    }
    // The index can lie past the end, for instance when the list is too short for the controller
    // to follow; the label is then empty.
    const int index = _controller->selectedIndex();
    return index >= 0 && index < _slices.size() ? _slices[index].label : QString();
}

void Wheel3dStage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    SurfaceView::geometryChange(newGeometry, oldGeometry);
    _motion.setViewSize(newGeometry.size());
    const QSize size(static_cast<int>(std::lround(newGeometry.width())),
                     static_cast<int>(std::lround(newGeometry.height())));
    if (std::abs(size.width() - _builtSize.width()) >= kRebuildPixels ||
        std::abs(size.height() - _builtSize.height()) >= kRebuildPixels) {
        buildScene();
    }
}

// With an empty size or fewer than two slices this returns early and leaves the earlier scene and
// _builtSize as they were. A later resize or slice change tries again.
void Wheel3dStage::buildScene() {
    const QSize size(static_cast<int>(std::lround(width())),
                     static_cast<int>(std::lround(height())));
    if (size.width() <= 0 || size.height() <= 0 || _slices.size() < 2) {
        return;
    }
    // A 600 by 400 view gives an aspect of 1.5. Without a material builder the scene receives null
    // for each slice it asks about.
    _scene = std::make_unique<Wheel3dScene>(
        static_cast<int>(_slices.size()), static_cast<double>(size.width()) / size.height(),
        [this](int index) { return _materials ? _materials(index) : nullptr; });
    _builtRevision = _revision;
    _builtSize = size;
    // The rotor's place on screen follows from the camera frame, so it is taken anew after a
    // build. A drag under way keeps the centre it began with.
    _motion.setRotorCenter(_scene->cameraFrame().rotorCenterOnScreen(QSizeF(size)));
    syncScene();
    if (isReady()) {
        setStageReady(true);
    }
    requestFrame();
}

// Acts on changes only, and stores the flag first so that listeners read the new value. The
// controller and the signal hear both directions, the readyChanged callback just true.
void Wheel3dStage::setStageReady(bool ready) {
    if (_stageReady == ready) {
        return;
    }
    _stageReady = ready;
    if (_controller != nullptr && !_controller->isDisposed()) {
        _controller->setStageReady(ready);
    }
    Q_EMIT stageReadyChanged();
    if (ready && _callbacks.readyChanged) {
        _callbacks.readyChanged(true);
    }
}

void Wheel3dStage::syncScene() {
    if (!_scene || _controller == nullptr || _controller->isDisposed()) {
        return;
    }
    _scene->sync(_controller->snapshot(), _motion.pose(_controller->visualAngle()));
}

// The scene moves first, so callbacks run with the new pose in place. Detents, the stop, the phase
// and the selection follow in that order, which puts the settled callback before motionChanged for
// the same step.
void Wheel3dStage::handlePhysicsResult(const Wheel3dAdvanceResult& result) {
    if (_scene) {
        _scene->sync(result.snapshot, _motion.pose(_controller != nullptr && !_controller->isDisposed()
                                                       ? _controller->visualAngle()
                                                       : result.snapshot.angle));
    }
    for (const Wheel3dDetentEvent& detent : result.detents) {
        if (_callbacks.detent) {
            _callbacks.detent(detent);
        }
    }
    if (result.settled) {
        // Has to precede updateRunning(): the new presentation target makes isLively() true, so
        // frames go on while the drawn turn eases over, even with an idle phase.
        _motion.settled(*result.settled, static_cast<int>(std::max<qsizetype>(2, _slices.size())));
        if (_callbacks.settled) {
            _callbacks.settled(*result.settled);
        }
    } else if (result.snapshot.phase != Wheel3dMotionPhase::Idle) {
        _motion.movedWithoutStop();
    }
    const bool phaseChanged = !_lastPhase || *_lastPhase != result.snapshot.phase;
    if (phaseChanged) {
        _lastPhase = result.snapshot.phase;
        if (_callbacks.motionChanged) {
            _callbacks.motionChanged(result.snapshot.phase);
        }
    }
    if (phaseChanged || _lastSelected != result.snapshot.selectedIndex) {
        _lastSelected = result.snapshot.selectedIndex;
        Q_EMIT selectionChanged();
    }
    updateRunning();
}

bool Wheel3dStage::isLively() const {
    if (_controller == nullptr || _controller->isDisposed()) {
        return false;
    }
    const Wheel3dSnapshot s = _controller->snapshot();
    if (s.phase != Wheel3dMotionPhase::Idle || _motion.isTracking() || !_motion.isAtRest()) {
        return true;
    }
    // Scales rest at 1, so their distance from 1 counts; the others rest at 0. A scaleX of 0.999
    // gives 0.001 and keeps frames running, while 1.0003 alone does not.
    const double largest = std::max({std::abs(s.tiltX), std::abs(s.tiltY),
                                     std::abs(s.pointerDeflection), std::abs(s.bounce), s.glow,
                                     std::abs(s.scaleX - 1), std::abs(s.scaleY - 1),
                                     std::abs(s.scaleZ - 1), std::abs(s.lift), s.cameraPullback,
                                     std::abs(s.pointerShiftX), std::abs(s.pointerShiftY),
                                     std::abs(s.pointerTwist), s.pointerSquash});
    return largest > 5e-4;
}

// Starts the loop but never stops it; onFrame() does that after the idle tail.
void Wheel3dStage::updateRunning() {
    if (isLively()) {
        _idleSeconds = 0;
        setRunning(true);
    }
}

void Wheel3dStage::onFrame(double delta) {
    auto* renderer = this->renderer();
    if (renderer == nullptr) {
        return;
    }
    const bool usable = _controller != nullptr && !_controller->isDisposed();
    if (usable) {
        const bool reduced = _controller->snapshot().reducedMotion;
        // The springs step before the controller, so the pose used while it publishes belongs to
        // this frame.
        _motion.advanceJelly(delta, reduced);
        _motion.advancePresentation(delta, reduced);
        // Publishes through handlePhysicsResult, which syncs the scene.
        _controller->advance(delta);
        // Picks up what callbacks changed during advance(), after the scene had been synced.
        syncScene();
    }
    // Zero alpha goes with setAlpha(true): what lies behind the item shows wherever the wheel is
    // not drawn. Without a scene the surface is still cleared.
    renderer->setClearColor(scene3d::Color(0.0f, 0.0f, 0.0f), 0.0f);
    renderer->clear();
    if (_scene) {
        renderer->render(_scene->scene(), _scene->camera());
    }
    if (isRunning()) {
        if (isLively()) {
            _idleSeconds = 0;
        } else {
            // At 60 frames a second the tail lasts about 24 frames, and one lively frame starts
            // the count again.
            _idleSeconds += delta;
            if (_idleSeconds >= kIdleTailSeconds) {
                setRunning(false);
            }
        }
    }
}

void Wheel3dStage::onPointer(const SurfacePointerEvent& event) {
    if (_controller == nullptr || _controller->isDisposed()) {
        return;
    }
    // Milliseconds with their fraction: 16,700,000 ns become 16.7. Drag steps are differences of
    // these times, so rounding to whole milliseconds would distort the speed.
    const double now = static_cast<double>(_clock.nsecsElapsed()) / 1e6;
    switch (event.kind) {
    case SurfacePointerEvent::Kind::Down:
        // Returning instead of breaking means another mouse button neither begins a drag nor
        // starts frames.
        if (!event.isTouch && event.button != SurfacePointerEvent::Button::Primary) {
            return;
        }
        _motion.pointerDown(event.pointerId, event.position, now, !event.isTouch);
        break;
    case SurfacePointerEvent::Kind::Move:
        _motion.pointerMove(event.pointerId, event.position, now);
        break;
    case SurfacePointerEvent::Kind::Up:
        _motion.pointerUp(event.pointerId, event.position, now);
        syncScene();
        break;
    case SurfacePointerEvent::Kind::Cancel:
        _motion.pointerCancel(event.pointerId);
        syncScene();
        break;
    case SurfacePointerEvent::Kind::Wheel:
        return;
    }
    updateRunning();
}

bool Wheel3dStage::semanticsTap() {
    if (_controller == nullptr || _controller->isDisposed()) {
        return false;
    }
    const bool spun = _motion.semanticsTap();
    // Harmless after a refused tap, since it starts frames only if something is lively.
    updateRunning();
    return spun;
}

void Wheel3dStage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // The key is accepted even when the tap is refused, for example during a spin, so it does
        // not travel on to parent items.
        semanticsTap();
        event->accept();
        return;
    }
    SurfaceView::keyPressEvent(event);
}

} // namespace velmora
