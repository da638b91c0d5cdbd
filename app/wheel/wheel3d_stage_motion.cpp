/*
 * Turns pointer gestures into controller calls and keeps damped springs for the stretch, its
 * direction and the turn drawn after a stop. A press opens a drag, moves feed it turns with their
 * time steps, and the release becomes a flick, a spin or a slow let-go. Gestures mainly set spring
 * targets; advanceJelly() and advancePresentation() move the values there and snap them at the
 * end, which isAtRest() relies on. One pointer owns the gesture from pointerDown() until
 * clearGesture().
 */
#include "app/wheel/wheel3d_stage_motion.h"

#include "app/wheel/wheel3d_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kMaxSpringDelta = 0.05;
constexpr double kSpringStep = 1.0 / 120.0;

// Wraps into (-pi, pi], so a difference of two angles becomes the shorter way round: 3.5 gives
// about -2.78.
double normalizeSigned(double angle) {
    double wrapped = std::fmod(angle, 2 * kPi);
    if (wrapped > kPi) {
        wrapped -= 2 * kPi;
    } else if (wrapped <= -kPi) {
        wrapped += 2 * kPi;
    }
    return wrapped;
}

// atan2 with y up, from the rotor centre.
double polarAngle(QPointF centre, QPointF p) { return std::atan2(centre.y() - p.y(), p.x() - centre.x()); }

// Cuts a frame into steps of at most 1/120 s to keep the springs stable: 1/60 s runs two. Time
// beyond 0.05 s is dropped, so a long stall slows the springs instead of throwing them.
template <class Step> void subSteps(double dt, Step step) {
    dt = std::clamp(dt, 0.0, kMaxSpringDelta);
    while (dt > 1e-12) {
        const double h = std::min(dt, kSpringStep);
        step(h);
        dt -= h;
    }
}

} // namespace

// Returns the extra turn that, added to `angle`, leaves -c. Below seven slices c is 0, so the turn
// cancels the rest angle.
double wheel3dPresentationAngleForSelection(int sliceIndex, int sliceCount, double angle) {
    double c = 0;
    if (sliceCount >= 7) {
        c = sliceIndex * 2 * kPi / sliceCount + kPi / 2;
        // The half turn keeps -c within a quarter turn of zero. For slice 1 of 8 at angle 0, c
        // goes from 3pi/4 to 7pi/4 and the result is pi/4.
        if (std::cos(c) < 0) {
            c += kPi;
        }
    }
    return normalizeSigned(-angle - c);
}

QPointF Wheel3dStageMotion::centre() const {
    return _rotorCenter.value_or(QPointF(_size.width() / 2, _size.height() / 2));
}

void Wheel3dStageMotion::pointerDown(int pointerId, QPointF position, double timeMs,
                                     bool mouseLike) {
    if (_pointer || _size.width() <= 0 || _size.height() <= 0 || !_controller ||
        _controller->isDisposed()) {
        return;
    }
    _pointer = pointerId;
    _presentationTarget = 0;
    _mouseLike = mouseLike;
    // Held for the whole gesture, so a rebuild that moves the rotor centre cannot make the drag
    // jump.
    _centre = centre();
    const QPointF offset = position - _centre;
    _pressRadius = std::hypot(offset.x(), offset.y());
    _directionTarget = std::atan2(-offset.y(), offset.x());
    // An unstretched wheel takes the new direction at once; a stretched one swings over by spring.
    if (std::abs(_stretch) < 0.001) {
        _direction = _directionTarget;
    }
    _stretchTarget = 0;
    _previousAngle = polarAngle(_centre, position);
    _previousTime = timeMs;
    _pressTime = timeMs;
    _lastPosition = position;
    _travel = 0;
    // Read before beginDrag(), so it tells how the press found the wheel. pointerUp() uses it to
    // keep a catch from counting as a tap.
    _caughtMoving = _controller->isMoving();
    _controller->beginDrag();
}

void Wheel3dStageMotion::pointerMove(int pointerId, QPointF position, double timeMs) {
    if (!_pointer || *_pointer != pointerId || !_controller || _controller->isDisposed()) {
        return;
    }
    const QPointF offset = position - _centre;
    const double r = std::hypot(offset.x(), offset.y());
    // With minSide() at 400 the divisor is 168, so pulling 42 pixels outward from the press radius
    // gives 0.25.
    _stretchTarget =
        std::clamp((r - _pressRadius) / std::max(1.0, 0.42 * minSide()), -0.2, 0.46);
    if (r > 1) {
        _directionTarget = std::atan2(-offset.y(), offset.x());
    }
    const double inner = 0.12 * minSide();
    const QPointF delta = position - _lastPosition;
    const double angle = polarAngle(_centre, position);
    double turn = 0;
    // Near the hub a tiny move swings the angle widely, so sideways travel is used instead. With
    // inner at 48, 12 pixels to the right turn the wheel by -0.25.
    if (!_previousAngle || r < inner) {
        turn = -delta.x() / std::max(1.0, inner);
    } else {
        turn = normalizeSigned(angle - *_previousAngle);
    }
    double step = 1.0 / 60.0;
    if (_previousTime) {
        const double elapsed = (timeMs - *_previousTime) / 1000.0;
        // Equal or backward timestamps would give a zero or negative step, so a short positive one
        // stands in.
        step = elapsed > 0 ? elapsed : 1.0 / 120.0;
    }
    _controller->dragByRadians(turn, step);
    _travel += std::hypot(delta.x(), delta.y());
    // Updated near the hub as well, so leaving that zone does not add a jump.
    _previousAngle = angle;
    _previousTime = timeMs;
    _lastPosition = position;
}

void Wheel3dStageMotion::pointerUp(int pointerId, QPointF position, double timeMs) {
    if (!_pointer || *_pointer != pointerId || !_controller || _controller->isDisposed()) {
        return;
    }
    Q_UNUSED(position);
    // A missing press time counts as kTapMs, which fails the tap test. Travel is the summed path,
    // so moving out and back is no tap either.
    const double duration = _pressTime ? timeMs - *_pressTime : kTapMs;
    const bool tap = _planned && !_caughtMoving && _travel <= kTapTravel && duration < kTapMs;
    if (tap) {
        _controller->flick(_planned);
    } else {
        double v = _controller->snapshot().angularVelocity;
        double threshold = kTouchSpinSpeed;
        if (_mouseLike) {
            v *= kMouseGain;
            threshold = kMouseSpinSpeed;
        }
        // The plan is passed on only at or above the threshold, in either direction; a slower
        // release gives no plan and zero speed.
        if (std::abs(v) >= threshold) {
            _controller->endDrag(_planned, v);
        } else {
            _controller->endDrag(std::nullopt, 0.0);
        }
    }
    clearGesture();
}

void Wheel3dStageMotion::pointerCancel(int pointerId) {
    if (!_pointer || *_pointer != pointerId || !_controller || _controller->isDisposed()) {
        return;
    }
    _controller->endDrag(std::nullopt, std::nullopt);
    clearGesture();
}

bool Wheel3dStageMotion::semanticsTap() {
    if (!_planned || !_controller || _controller->isDisposed() || _controller->isMoving() ||
        _controller->isDragging()) {
        return false;
    }
    _presentationTarget = 0;
    _controller->flick(_planned);
    return true;
}

// The direction and its target stay, so the stretch relaxes along the axis it was pulled on.
void Wheel3dStageMotion::clearGesture() {
    _pointer.reset();
    _centre = QPointF();
    _previousAngle.reset();
    _previousTime.reset();
    _pressTime.reset();
    _travel = 0;
    _pressRadius = 0;
    _stretchTarget = 0;
    _caughtMoving = false;
    _mouseLike = false;
}

void Wheel3dStageMotion::settled(const Wheel3dSettleEvent& event, int sliceCount) {
    _presentationTarget =
        wheel3dPresentationAngleForSelection(event.outcome.sliceIndex, sliceCount, event.angle);
}

void Wheel3dStageMotion::advanceJelly(double dt, bool reducedMotion) {
    if (reducedMotion) {
        _stretch = _stretchTarget;
        _stretchVelocity = 0;
        _direction = _directionTarget;
        _directionVelocity = 0;
    } else {
        subSteps(dt, [this](double h) {
            // Velocity is updated before position, which keeps the stepping stable. The damping of
            // 12.5 is below the critical value of about 21.7, so the stretch overshoots and
            // wobbles; the clamp below is wider than the target range to leave room for that.
            _stretchVelocity += (118 * (_stretchTarget - _stretch) - 12.5 * _stretchVelocity) * h;
            _stretch = std::clamp(_stretch + _stretchVelocity * h, -0.3, 0.58);
            const double d = normalizeSigned(_directionTarget - _direction);
            _directionVelocity += (92 * d - 15.5 * _directionVelocity) * h;
            _direction = normalizeSigned(_direction + _directionVelocity * h);
        });
    }
    // A spring only creeps towards zero, and isAtRest() compares exactly, so without this snap the
    // frames would run on.
    if (_stretchTarget == 0 && std::abs(_stretch) < 3e-4 && std::abs(_stretchVelocity) < 0.003) {
        _stretch = 0;
        _stretchVelocity = 0;
    }
}

void Wheel3dStageMotion::advancePresentation(double dt, bool reducedMotion) {
    if (reducedMotion) {
        _presentation = _presentationTarget;
        _presentationVelocity = 0;
        return;
    }
    subSteps(dt, [this](double h) {
        // Takes the shorter way across the wrap: from -3.0 to 3.0 the distance is about -0.28, not
        // 6.
        const double d = normalizeSigned(_presentationTarget - _presentation);
        _presentationVelocity += (50 * d - 10.5 * _presentationVelocity) * h;
        _presentation = normalizeSigned(_presentation + _presentationVelocity * h);
    });
    if (std::abs(normalizeSigned(_presentationTarget - _presentation)) < 4e-4 &&
        std::abs(_presentationVelocity) < 0.003) {
        _presentation = _presentationTarget;
        _presentationVelocity = 0;
    }
}

bool Wheel3dStageMotion::isAtRest() const {
    return _stretch == 0 && _stretchVelocity == 0 && _stretchTarget == 0 &&
           _presentation == _presentationTarget && _presentationVelocity == 0;
}

Wheel3dScenePose Wheel3dStageMotion::pose(double visualAngle) const {
    // Filled by position, and the fields are all doubles, so this order must match
    // Wheel3dScenePose; a swap would still compile.
    return {visualAngle, _presentation, _stretch, _stretchVelocity, _direction};
}

} // namespace velmora
