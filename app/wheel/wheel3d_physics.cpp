/*
 * Advances a one-axis wheel rotor in fixed steps and turns its angle, energy and a few damped
 * springs into snapshots to draw. A release enters through flick and coasts: with an outcome it
 * stops right on a precomputed target, without one it runs out and then glides to the centre of
 * the slice under the pointer. Rotor movement goes through rotateTo, which reports the slice
 * boundaries crossed and kicks the springs using the current speed and energy, so the order in
 * which those are updated matters. Public calls that change the motion end in makeResult, which
 * hands over the snapshot and the detents gathered since the last result. Time left over between
 * fixed steps stays in the accumulator and is only extrapolated for drawing.
 */
#include "app/wheel/wheel3d_physics.h"

#include "app/platform/errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace velmora {

namespace {

constexpr Wheel3dPhysicsConfig kC = Wheel3dPhysics::kConfig;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDt = kC.fixedStep;

// Fixed numbers of the model that are not part of the config.
constexpr double kDragSmoothingTime = 0.045;
// Bends energy so that weak spins look calm: an energy of 0.5 gives 0.5^1.55, about 0.34, while 0
// and 1 stay where they are.
constexpr double kEnergyCurveExponent = 1.55;
constexpr double kDetentKickExponent = 1.45;
// An exponent per fixed step, not per second; changing fixedStep changes how fast the flash fades.
// Each step keeps exp(-0.04), about 96 percent.
constexpr double kFlashDecayPerStep = 0.04;
constexpr double kSecondTiltStiffness = 1.18;
constexpr double kSecondTiltDamping = 1.08;
constexpr double kSecondTiltLimit = 0.86;
constexpr double kSwayStiffness = 46.0;
constexpr double kSwayDamping = 9.4;
constexpr double kSwayLimit = 1.0;

// Below these the springs and decaying values snap to exact rest, so an idle
// wheel reaches a snapshot that stops changing instead of creeping through
// ever smaller (and finally denormal) numbers.
constexpr double kPointerRest = 1e-7;
constexpr double kPresentationRest = 1e-7;
constexpr double kBounceRest = 1e-6;
constexpr double kFlashRest = 1e-6;
constexpr double kEnergyRest = 1e-5;

// Zero counts as positive, so a planned flick with no speed still gets a direction and starts at
// +minPlannedSpeed.
double sign(double x) {
    return x < 0.0 ? -1.0 : 1.0;
}

// NaN counts as 0 so that a bad energy cannot poison the model.
double clamp01(double x) {
    // The comparison is false for NaN, which sends it to the 0.0 branch; std::clamp would let it
    // through.
    return x > 0.0 ? std::min(x, 1.0) : 0.0;
}

// The limit must not be negative, since std::clamp needs ordered bounds. NaN passes through, so
// flick and dragBy test for finite input first.
double clampSym(double x, double limit) {
    return std::clamp(x, -limit, limit);
}

// x mod 2π into [0, 2π).
double positiveModTwoPi(double x) {
    // std::fmod keeps the sign of x, so a negative remainder is moved up by one turn: -90° becomes
    // 270°.
    double r = std::fmod(x, kTwoPi);
    if (r < 0.0) {
        r += kTwoPi;
    }
    // Adding 2π to a tiny negative remainder can round to exactly 2π. Returning that would cost
    // angleForSliceCenter a whole unwanted turn when the wheel already stands on the slice.
    return r >= kTwoPi ? 0.0 : r;
}

double speedEnergy(double velocity) {
    return clamp01(std::abs(velocity) / kC.fullEnergySpeed);
}

// Input is clamped first because std::pow of a negative base with a fractional exponent is NaN.
double curvedEnergy(double energy) {
    return std::pow(clamp01(energy), kEnergyCurveExponent);
}

// Expects u in [0, 1], which both callers ensure by clamping. The slope is zero at both ends, so a
// glide starts and stops without a jerk.
double smoothstep(double u) {
    return u * u * (3.0 - 2.0 * u);
}

// Constants for one use of stepHeldSpring. The limit bounds the position alone, and rest applies
// to position and velocity alike.
struct SpringParams {
    double stiffness;
    double damping;
    double limit;
    double outwardBounce; // factor of a velocity still pointing outward at the limit
    double rest;
};

constexpr SpringParams kTiltXSpring{kC.tiltStiffness, kC.tiltDamping, kC.maxTilt, -0.18,
                                    kPresentationRest};
constexpr SpringParams kTiltYSpring{kC.tiltStiffness * kSecondTiltStiffness,
                                    kC.tiltDamping* kSecondTiltDamping,
                                    kC.maxTilt* kSecondTiltLimit, -0.18, kPresentationRest};
constexpr SpringParams kSwaySpring{kSwayStiffness, kSwayDamping, kSwayLimit, -0.16,
                                   kPresentationRest};

// Semi-implicit Euler, held at the limit.
template <typename S> void stepHeldSpring(S& spring, const SpringParams& p, double dt) {
    // The velocity is updated first and the position then uses the new value. Swapping the two
    // lines gives explicit Euler, which feeds energy into an oscillating spring.
    spring.velocity += (-p.stiffness * spring.position - p.damping * spring.velocity) * dt;
    spring.position += spring.velocity * dt;
    if (std::abs(spring.position) > p.limit) {
        spring.position = std::copysign(p.limit, spring.position);
        // Only a velocity that still points outward is turned round and damped, for example 2.0 to
        // -0.36 with a factor of -0.18. A spring already on its way back keeps its speed.
        if (spring.velocity * spring.position > 0.0) {
            spring.velocity *= p.outwardBounce;
        }
    }
    // Both values must be small: a swinging spring passes through position zero at full speed and
    // must not be stopped there.
    if (std::abs(spring.position) < p.rest && std::abs(spring.velocity) < p.rest) {
        spring.position = 0.0;
        spring.velocity = 0.0;
    }
}

// Decay over exactly one fixed step, worked out once. Energy keeps about 97.7 percent per step at
// idle and 99.7 percent in motion, so stepEnergy may only be called once per step.
const double kIdleEnergyFactor = std::exp(-kC.idleEnergyDecay * kDt);
const double kMovingEnergyFactor = std::exp(-kC.movingEnergyDecay * kDt);
const double kFlashFactor = std::exp(-kFlashDecayPerStep);

} // namespace

Wheel3dPhysics::Wheel3dPhysics(int sliceCount) : _sliceCount(sliceCount) {
    if (sliceCount < 2) {
        throw ArgumentError("sliceCount", "must be at least 2");
    }
}

void Wheel3dPhysics::configureSliceCount(int value) {
    if (value < 2) {
        throw ArgumentError("value", "must be at least 2");
    }
    // Checked before the phase, so repeating the current count is accepted even during a spin.
    if (value == _sliceCount) {
        return;
    }
    if (_phase != Wheel3dMotionPhase::Idle) {
        throw StateError("Cannot change wheel slices while the wheel is active");
    }
    // The angle is kept. Cells are computed from the count on demand, so the slice under the
    // pointer may differ after this call although the wheel has not turned.
    _sliceCount = value;
    _outcome.reset();
    _target.reset();
    _planned = false;
}

Wheel3dAdvanceResult Wheel3dPhysics::setReducedMotion(bool on) {
    // Only the change from off to on shrinks the running springs; repeating the call must not
    // scale them again. Switching off leaves them as they are, and a glide in progress keeps the
    // duration it started with.
    if (on && !_reducedMotion) {
        const double r = kC.reducedMotionScale;
        for (Spring* spring : {&_pointer, &_tiltX, &_tiltY, &_sway, &_bounce}) {
            spring->position *= r;
            spring->velocity *= r;
        }
        _flash *= r;
    }
    _reducedMotion = on;
    return makeResult();
}

// Releases the wheel from any phase, replacing a spin in progress. Arguments are checked before
// any member changes, so a throw leaves the motion as it was.
Wheel3dAdvanceResult Wheel3dPhysics::flick(const std::optional<Wheel3dOutcome>& outcome,
                                           double angularVelocity, double energy) {
    if (!std::isfinite(angularVelocity)) {
        throw ArgumentError("angularVelocity", "must be finite");
    }
    if (outcome) {
        checkSliceIndex(outcome->sliceIndex, "outcome.sliceIndex");
    }

    // Energy built up by a drag carries into the release and acts as a lower bound. From any other
    // phase the leftover energy of an earlier spin is discarded, so only the argument counts.
    if (_phase != Wheel3dMotionPhase::Dragging) {
        _energy = 0.0;
    }
    _energy = std::max(_energy, clamp01(energy));
    _releaseEnergy = _energy;
    _dragTravel = 0.0;
    // Time saved up before the release must not move the wheel at its new speed.
    _accumulator = 0.0;

    double v = clampSym(angularVelocity, kC.maxAngularSpeed);
    if (_reducedMotion) {
        v = clampSym(v, 8.0);
    }
    // A planned spin must have speed to reach its target, so slow releases are raised to 5.4 rad/s
    // in their own direction. That lies below the reduced motion cap of 8, so the two limits do
    // not conflict.
    if (outcome && std::abs(v) < kC.minPlannedSpeed) {
        v = kC.minPlannedSpeed * sign(v);
    }
    // Too slow to coast. The result carries no settle event here; it comes from a later advance,
    // once the glide has finished.
    if (!outcome && std::abs(v) <= kC.restSpeed) {
        _angularVelocity = 0.0;
        beginFreeSettle();
        return makeResult();
    }

    _phase = Wheel3dMotionPhase::Coasting;
    _angularVelocity = v;
    _spinDirection = static_cast<int>(sign(v));
    _outcome = outcome;
    _planned = outcome.has_value();
    // Needs _energy to be set already, because the strength of the kick depends on it.
    applyReleaseExcitation(v);

    if (!outcome) {
        _target.reset();
        _deceleration = kC.freeSpinDeceleration;
        return makeResult();
    }

    // More energy buys more turns: energy 0.5 gives 2 + round(0.5 * 4) = 4, full energy gives 6.
    // Whole turns never alter which slice is hit.
    const int extraTurns =
        _reducedMotion
            ? kC.reducedMotionExtraTurns
            : kC.minExtraTurns +
                  static_cast<int>(std::round(_energy * (kC.maxExtraTurns - kC.minExtraTurns)));
    const double target =
        angleForSliceCenter(outcome->sliceIndex, _angle, static_cast<int>(sign(v)), extraTurns);
    const double distance = std::abs(target - _angle);
    // Reachable only with zero extra turns, when the wheel already stands on the target. The
    // division below would then have a distance of about zero, so the spin ends at once and this
    // result holds the settle event.
    if (distance <= 1e-10) {
        _angle = target;
        _angularVelocity = 0.0;
        return makeResult(finishSettlement());
    }
    _target = target;
    // From v² = 2ad: the constant deceleration that uses up v over exactly this distance. With v =
    // 10 and two turns (12.57 rad) it is about 3.98 rad/s², and the spin lasts v / a, about 2.5 s.
    _deceleration = v * v / (2.0 * distance);
    return makeResult();
}

// Grabbing the wheel cancels a spin or glide without a settle event. Bounce and flash keep a
// fraction of their value, so the picture does not jump at the moment of the grab.
Wheel3dAdvanceResult Wheel3dPhysics::beginDrag() {
    _phase = Wheel3dMotionPhase::Dragging;
    _angularVelocity = 0.0;
    _deceleration = 0.0;
    _energy = 0.0;
    _releaseEnergy = 0.0;
    _dragTravel = 0.0;
    _smoothedDragVelocity = 0.0;
    _bounce.position *= 0.25;
    _bounce.velocity *= 0.25;
    _flash *= 0.35;
    _outcome.reset();
    _target.reset();
    _planned = false;
    _accumulator = 0.0;
    return makeResult();
}

Wheel3dAdvanceResult Wheel3dPhysics::dragBy(double deltaRadians, double elapsedSeconds) {
    if (!std::isfinite(deltaRadians)) {
        throw ArgumentError("deltaRadians", "must be finite");
    }
    if (!std::isfinite(elapsedSeconds) || elapsedSeconds <= 0.0) {
        throw ArgumentError("elapsedSeconds", "must be finite and positive");
    }
    if (_phase != Wheel3dMotionPhase::Dragging) {
        beginDrag();
    }
    // Exponential smoothing whose weight follows the sample's duration, so uneven input intervals
    // are treated alike. A 16 ms sample at 10 rad/s after rest has a weight of about 0.3 and
    // yields about 3 rad/s.
    _smoothedDragVelocity += (deltaRadians / elapsedSeconds - _smoothedDragVelocity) *
                             (1.0 - std::exp(-elapsedSeconds / kDragSmoothingTime));
    _angularVelocity = clampSym(_smoothedDragVelocity, kC.maxAngularSpeed);
    _dragTravel += std::abs(deltaRadians);
    // Speed supplies up to 0.72 and distance dragged up to 0.28, so a long slow drag still gathers
    // some energy. The distance counts back and forth movement alike.
    _energy = clamp01(0.72 * speedEnergy(_angularVelocity) +
                      0.28 * (1.0 - std::exp(-_dragTravel / kC.dragTravelScale)));
    // Comes after speed and energy are set, since the detents and kicks made by this movement read
    // both.
    rotateTo(_angle + deltaRadians);
    return makeResult();
}

Wheel3dAdvanceResult Wheel3dPhysics::endDrag(std::optional<double> angularVelocity,
                                             const std::optional<Wheel3dOutcome>& outcome) {
    // The energy is passed by value, so it survives even when no drag is active and flick zeroes
    // the member first.
    return flick(outcome, angularVelocity.value_or(_smoothedDragVelocity), _energy);
}

Wheel3dAdvanceResult Wheel3dPhysics::advance(double frameDelta) {
    if (!std::isfinite(frameDelta) || frameDelta <= 0.0) {
        return makeResult();
    }
    // A long stall counts as at most 0.1 s, or 12 steps; the wheel resumes slowly instead of
    // leaping ahead.
    _accumulator += std::min(frameDelta, kC.maxFrameDelta);
    std::optional<Wheel3dSettleEvent> settled;
    int steps = 0;
    // The tolerance runs a step that rounding left a hair short. The accumulator may then drop
    // just below zero, which is reset to zero after the subtraction.
    for (; steps < kC.maxStepsPerAdvance && _accumulator + 1e-12 >= kDt; ++steps) {
        // Once the wheel has stopped in this frame the rest of the time is
        // consumed without stepping, so one result never holds two stops.
        if (!settled) {
            step(settled);
        }
        _accumulator -= kDt;
        if (_accumulator < 0.0 && _accumulator > -1e-10) {
            _accumulator = 0.0;
        }
    }
    // At the step cap, whole steps still owed are dropped and only the fraction is kept, so a
    // backlog cannot grow from call to call.
    if (steps == kC.maxStepsPerAdvance && _accumulator >= kDt) {
        _accumulator = std::fmod(_accumulator, kDt);
    }
    return makeResult(std::move(settled));
}

// Turning the rotor counterclockwise lowers the index. With 8 slices of 45°, angle 0° gives cell
// 0, and 30° gives floor(0.5 - 0.67) = -1, which wraps to slice 7.
int Wheel3dPhysics::selectedIndexAt(double angle) const {
    if (!std::isfinite(angle)) {
        throw ArgumentError("angle", "must be finite");
    }
    const double s = sliceSpan();
    const double cell =
        std::floor((kC.pointerAngle - angle - (kC.firstSliceCenterAngle - s / 2.0)) / s);
    // The wrap is done in double, and only the small result is converted to int, so a very large
    // angle cannot overflow the conversion.
    double index = std::fmod(cell, static_cast<double>(_sliceCount));
    if (index < 0.0) {
        index += _sliceCount;
    }
    return static_cast<int>(index);
}

// With 8 slices, slice 2 is centred at -90°. Starting from 0°, direction +1 gives 270°, -1 gives
// -90° and 0 gives -90°; two extra turns make the first 990°.
double Wheel3dPhysics::angleForSliceCenter(int sliceIndex, double nearAngle, int direction,
                                           int extraTurns) const {
    checkSliceIndex(sliceIndex, "sliceIndex");
    if (!std::isfinite(nearAngle)) {
        throw ArgumentError("nearAngle", "must be finite");
    }
    if (direction < -1 || direction > 1) {
        throw ArgumentError("direction", "must be -1, 0, or 1");
    }
    if (extraTurns < 0) {
        throw ArgumentError("extraTurns", "must be non-negative");
    }
    const double center = sliceCenter(sliceIndex);
    if (direction > 0) {
        return nearAngle + positiveModTwoPi(center - nearAngle) + extraTurns * kTwoPi;
    }
    if (direction < 0) {
        return nearAngle - positiveModTwoPi(nearAngle - center) - extraTurns * kTwoPi;
    }
    // std::round rounds halves away from zero.
    return center + std::round((nearAngle - center) / kTwoPi) * kTwoPi;
}

// Runs the motion formulas of step over the unconsumed time without changing state, so a display
// faster than the fixed step still sees smooth movement.
double Wheel3dPhysics::visualAngle() const {
    const double acc = _accumulator;
    if (acc <= 0.0) {
        return _angle;
    }
    if (_phase == Wheel3dMotionPhase::Coasting) {
        const double v = _angularVelocity;
        const double stopTime = _deceleration > 0.0 ? std::abs(v) / _deceleration
                                                    : std::numeric_limits<double>::infinity();
        // Beyond the stop time the parabola would carry the wheel backwards, so the extrapolation
        // ends there.
        const double t = std::min(acc, stopTime);
        double x = _angle + v * t - sign(v) * _deceleration * t * t / 2.0;
        if (_target) {
            x = v >= 0.0 ? std::min(x, *_target) : std::max(x, *_target);
        }
        return x;
    }
    if (_phase == Wheel3dMotionPhase::Settling && _target) {
        const double u = std::clamp((_settleElapsed + acc) / _settleDuration, 0.0, 1.0);
        return _settleStart + smoothstep(u) * (*_target - _settleStart);
    }
    return _angle;
}

// Derived wholly from the current state, so repeated calls agree. The wobble comes from sines of
// angle and elapsed time rather than random numbers. The reported angle is that of the last fixed
// step; visualAngle gives the in-between one.
Wheel3dSnapshot Wheel3dPhysics::snapshot() const {
    const double r = secondaryScale();
    // Zero at idle, which silences every wobble term at once and leaves only the springs to fade
    // out.
    const double e = _phase == Wheel3dMotionPhase::Idle
                         ? 0.0
                         : curvedEnergy(_energy) * (0.82 * speedEnergy(_angularVelocity) + 0.18);
    const double t = _elapsed;
    const double theta = _angle;
    const double u = 0.56 * theta + 2.7 * t;
    const double d = _bounce.position * r;
    const double h = _sway.position * r;
    const double f = _flash;
    const double er = e * r;

    Wheel3dSnapshot s;
    s.angle = theta;
    s.angularVelocity = _angularVelocity;
    s.energy = _energy;
    s.pointerDeflection = clampSym(_pointer.position * r, kC.maxPointerDeflection);
    s.tiltX = clampSym(_tiltX.position * r + std::sin(0.72 * theta + 3.1 * t) * kC.tiltNoise * er,
                       kC.maxTilt);
    s.tiltY = clampSym(_tiltY.position * r +
                           std::sin(0.41 * theta - 2.2 * t + 1.1) * kC.tiltNoise * 0.78 * er,
                       kC.maxTilt);
    // The width grows with energy while the height shrinks, and a positive bounce does the same.
    // At er = 1 with the sine at its peak and no bounce, scaleX is 1.105, the upper bound.
    s.scaleX =
        std::clamp(1.0 + kC.maxSquash * er * (0.68 + 0.32 * std::sin(u)) + kC.maxSquash * 0.34 * d,
                   1.0 - kC.maxSquash, 1.0 + kC.maxSquash);
    s.scaleY = std::clamp(1.0 - kC.maxSquash * er * (0.68 + 0.32 * std::cos(0.83 * u + 0.7)) -
                              kC.maxSquash * 0.72 * d,
                          1.0 - kC.maxSquash, 1.0 + kC.maxSquash);
    s.scaleZ = 1.0 + kC.depthSwell * std::clamp(er * (0.46 + 0.26 * std::sin(1.24 * u + 0.4)) +
                                                    0.68 * std::abs(d),
                                                0.0, 1.0);
    s.lift = clampSym(kC.maxLift * (0.82 * d + 0.12 * er * std::sin(u + 0.5)), kC.maxLift);
    s.pointerShiftX = clampSym(kC.maxPointerShift * h, kC.maxPointerShift);
    s.pointerShiftY =
        clampSym(-kC.maxPointerShift * (0.22 * std::abs(h) + 0.18 * d), kC.maxPointerShift);
    s.pointerTwist =
        clampSym(kC.maxPointerTwist * (h + _spinDirection * 0.28 * d), kC.maxPointerTwist);
    s.pointerSquash = kC.maxPointerSquash *
                      std::pow(clamp01(std::abs(_pointer.velocity) / kC.pointerDetentKick), 0.72) *
                      r;
    s.cameraPullback =
        std::clamp(kC.maxCameraPullback * (0.52 * er + 0.75 * std::abs(d) + 0.15 * f * r), 0.0,
                   kC.maxCameraPullback);
    // Uses the tilt values already clamped above, so these fields must be filled after tiltX and
    // tiltY.
    s.cameraShiftX =
        clampSym(kC.maxCameraShift * (0.46 * h + 0.3 * s.tiltY / kC.maxTilt), kC.maxCameraShift);
    s.cameraShiftY =
        clampSym(kC.maxCameraShift * (-0.22 * s.tiltX / kC.maxTilt + 0.2 * d), kC.maxCameraShift);
    s.glow = std::clamp(0.78 * er + 0.72 * std::abs(d) + 0.28 * f * r, 0.0, 1.0);
    s.bounce = d;
    s.selectedIndex = selectedIndexAt(theta);
    s.phase = _phase;
    s.reducedMotion = _reducedMotion;
    return s;
}

Wheel3dAdvanceResult Wheel3dPhysics::makeResult(std::optional<Wheel3dSettleEvent> settled) {
    // The braces evaluate left to right. The explicit clear afterwards is needed because a
    // moved-from vector has no guaranteed content; without it a detent might be reported twice.
    Wheel3dAdvanceResult result{snapshot(), std::move(_detents), std::move(settled)};
    _detents.clear();
    return result;
}

// Moves the rotor first, then decays energy and steps the springs, so the kicks from this movement
// act within the same step. Elapsed time advances in every phase.
void Wheel3dPhysics::step(std::optional<Wheel3dSettleEvent>& settled) {
    _elapsed += kDt;
    switch (_phase) {
    case Wheel3dMotionPhase::Coasting: {
        const double v = _angularVelocity;
        const double a = -sign(v) * _deceleration;
        const double stopTime = _deceleration > 0.0 ? std::abs(v) / _deceleration
                                                    : std::numeric_limits<double>::infinity();
        // The wheel stops within this step, so it is moved to the stopping point rather than a
        // full step, which would reverse it.
        if (stopTime <= kDt + 1e-12) {
            if (!_target) {
                rotateTo(_angle + v * stopTime + 0.5 * a * stopTime * stopTime);
                _angularVelocity = 0.0;
                beginFreeSettle();
            } else {
                // Lands on the stored target itself; the sum of many steps carries rounding error
                // that would otherwise end up in the settle event's angle.
                rotateTo(*_target);
                _angularVelocity = 0.0;
                settled = finishSettlement();
            }
        } else {
            // Exact for constant deceleration, not an approximation, which is why the plan made in
            // flick holds. The speed is lowered afterwards, so detents are kicked with the speed
            // at the start of the step.
            rotateTo(_angle + v * kDt + 0.5 * a * kDt * kDt);
            _angularVelocity += a * kDt;
        }
        break;
    }
    case Wheel3dMotionPhase::Settling: {
        const double target = _target.value_or(_angle);
        _settleElapsed += kDt;
        const double u = std::clamp(_settleElapsed / _settleDuration, 0.0, 1.0);
        rotateTo(_settleStart + smoothstep(u) * (target - _settleStart));
        // The derivative of the smoothstep glide. It peaks halfway: 0.2 rad over 0.24 s reaches
        // 0.2 * 1.5 / 0.24 = 1.25 rad/s.
        _angularVelocity = (target - _settleStart) * 6.0 * u * (1.0 - u) / _settleDuration;
        if (u >= 1.0) {
            rotateTo(target);
            _angularVelocity = 0.0;
            settled = finishSettlement();
        }
        break;
    }
    case Wheel3dMotionPhase::Idle:
    case Wheel3dMotionPhase::Dragging:
        break;
    }
    stepEnergy();
    stepPointer(kDt);
    stepPresentation(kDt);
}

// Visits each cell between old and new angle, so a drag that jumps several slices in one call
// still yields a detent for each. With 8 slices, 0° to 100° goes from cell 0 to -2 and reports
// slices 7 and 6.
void Wheel3dPhysics::rotateTo(double newAngle) {
    if (newAngle == _angle) {
        return;
    }
    const double direction = newAngle > _angle ? 1.0 : -1.0;
    const std::int64_t oldCell = cellAt(_angle);
    const std::int64_t newCell = cellAt(newAngle);
    if (newCell != oldCell) {
        const double r = secondaryScale();
        const double se = speedEnergy(_angularVelocity);
        // Even the slowest crossing keeps 12 percent of the full kick, 0.336 against 2.8, so the
        // pointer visibly ticks at the end of a spin.
        const double kick =
            (std::pow(se, kDetentKickExponent) * 0.88 + 0.12) * kC.pointerDetentKick * r;
        const double ce = curvedEnergy(_energy);
        const std::int64_t stride = newCell > oldCell ? 1 : -1;
        for (std::int64_t cell = oldCell + stride;; cell += stride) {
            _pointer.velocity -= direction * kick;
            _tiltX.velocity += direction * kick * ce * 0.018;
            _tiltY.velocity -= direction * kick * ce * 0.011;
            _sway.velocity -= direction * kick * ce * 0.08;
            // Takes the maximum where the springs add up, so many crossings in one call cannot
            // push the flash beyond 1.
            _flash = std::max(_flash, se * ce * r);
            std::int64_t index = cell % _sliceCount;
            if (index < 0) {
                index += _sliceCount;
            }
            _detents.push_back({static_cast<int>(index), _energy});
            if (cell == newCell) {
                break;
            }
        }
    }
    _angle = newAngle;
}

// The wheel must already stand at its stopping point. Direction 0 picks the nearest centre, so the
// glide covers at most half a slice, 22.5° with 8 slices.
void Wheel3dPhysics::beginFreeSettle() {
    const int index = selectedIndexAt(_angle);
    _outcome = Wheel3dOutcome{index, std::nullopt, std::nullopt};
    _planned = false;
    _settleStart = _angle;
    _target = angleForSliceCenter(index, _angle, 0);
    _settleElapsed = 0.0;
    _settleDuration = _reducedMotion ? kC.reducedMotionSettleDuration : kC.settleDuration;
    _deceleration = 0.0;
    _phase = Wheel3dMotionPhase::Settling;
}

// Call with the rotor at its final angle, which goes into the event. Outcome and planned flag are
// read before they are cleared, and the phase becomes idle before makeResult takes its snapshot.
Wheel3dSettleEvent Wheel3dPhysics::finishSettlement() {
    Wheel3dOutcome outcome =
        _outcome.value_or(Wheel3dOutcome{selectedIndexAt(_angle), std::nullopt, std::nullopt});
    applySettlementExcitation();
    Wheel3dSettleEvent event{std::move(outcome), _planned, _angle};
    _phase = Wheel3dMotionPhase::Idle;
    _deceleration = 0.0;
    _outcome.reset();
    _target.reset();
    _planned = false;
    return event;
}

void Wheel3dPhysics::applyReleaseExcitation(double velocity) {
    // Speed and energy multiply, so both must be high for a strong kick: 9 rad/s at energy 0.5
    // gives 0.5 * 0.34 = 0.17. The constants added below keep a faint nudge for weak releases.
    const double k = speedEnergy(velocity) * curvedEnergy(_energy);
    const double r = secondaryScale();
    const double sigma = sign(velocity);
    _tiltX.velocity += sigma * (0.74 * k + 0.08) * r;
    _tiltY.velocity -= sigma * (0.48 * k + 0.05) * r;
    _sway.velocity -= sigma * (3.25 * k + 0.15) * r;
    _flash = std::max(_flash, k * r);
}

void Wheel3dPhysics::applySettlementExcitation() {
    // Uses the energy at release, because the current energy has faded by the time the wheel
    // stops. A release without energy lands without a bounce.
    const double k = curvedEnergy(_releaseEnergy) * secondaryScale();
    if (k <= 0.0) {
        return;
    }
    _bounce.position = std::clamp(_bounce.position + k, -1.0, 1.0);
    _bounce.velocity -= 2.4 * k;
    const double b = _spinDirection * k;
    _tiltX.velocity += 0.48 * b;
    _tiltY.velocity -= 0.32 * b;
    _sway.velocity -= 2.2 * b;
    _flash = std::max(_flash, k);
}

void Wheel3dPhysics::stepEnergy() {
    // While dragging, dragBy alone sets the energy; decay here would make it depend on the pause
    // between samples.
    if (_phase == Wheel3dMotionPhase::Dragging) {
        return;
    }
    const double factor =
        _phase == Wheel3dMotionPhase::Idle ? kIdleEnergyFactor : kMovingEnergyFactor;
    // Energy never falls below what the present speed accounts for, and fades slowly when the
    // speed drops faster.
    _energy = clamp01(std::max(speedEnergy(_angularVelocity), _energy * factor));
    if (_energy < kEnergyRest) {
        _energy = 0.0;
    }
}

void Wheel3dPhysics::stepPointer(double dt) {
    stepHeldSpring(_pointer,
                   SpringParams{kC.pointerStiffness, kC.pointerDamping, kC.maxPointerDeflection,
                                -0.12, kPointerRest},
                   dt);
}

void Wheel3dPhysics::stepPresentation(double dt) {
    stepHeldSpring(_tiltX, kTiltXSpring, dt);
    stepHeldSpring(_tiltY, kTiltYSpring, dt);
    stepHeldSpring(_sway, kSwaySpring, dt);

    // Stepped by hand because, unlike the held springs, the bounce keeps its velocity when clamped
    // at ±1.
    _bounce.velocity +=
        (-kC.bounceStiffness * _bounce.position - kC.bounceDamping * _bounce.velocity) * dt;
    _bounce.position = std::clamp(_bounce.position + _bounce.velocity * dt, -1.0, 1.0);
    if (std::abs(_bounce.position) < kBounceRest && std::abs(_bounce.velocity) < kBounceRest) {
        _bounce = {};
    }

    _flash *= kFlashFactor;
    if (_flash < kFlashRest) {
        _flash = 0.0;
    }
}

double Wheel3dPhysics::secondaryScale() const {
    return _reducedMotion ? kC.reducedMotionScale : 1.0;
}

double Wheel3dPhysics::sliceSpan() const {
    return kTwoPi / _sliceCount;
}

// The same formula as selectedIndexAt but not wrapped, so rotateTo can tell direction and count
// full turns. The two must stay in step, or detents would name other slices than the snapshot.
std::int64_t Wheel3dPhysics::cellAt(double angle) const {
    const double s = sliceSpan();
    return static_cast<std::int64_t>(
        std::floor((kC.pointerAngle - angle - (kC.firstSliceCenterAngle - s / 2.0)) / s));
}

// The inverse of selectedIndexAt for slice centres: slice 2 of 8 gives 90° - (90° + 90°) = -90°.
// The result is not wrapped.
double Wheel3dPhysics::sliceCenter(int sliceIndex) const {
    return kC.pointerAngle - (sliceIndex * sliceSpan() + kC.firstSliceCenterAngle);
}

void Wheel3dPhysics::checkSliceIndex(int sliceIndex, const char* name) const {
    if (sliceIndex < 0 || sliceIndex >= _sliceCount) {
        throw ArgumentError(name, "must be in the range 0.." + std::to_string(_sliceCount - 1));
    }
}

} // namespace velmora
