#pragma once

#include "app/wheel/wheel3d_outcome.h"
#include "app/wheel/wheel3d_settle_event.h"

#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

namespace velmora {

// Constants of the wheel's motion model. Angles in radians (counterclockwise
// as the camera sees it), speeds in rad/s, times in seconds.
struct Wheel3dPhysicsConfig {
    double pointerAngle = std::numbers::pi / 2;          // the pointer stands straight up
    double firstSliceCenterAngle = std::numbers::pi / 2; // rotor-local centre of slice 0
    double fixedStep = 1.0 / 120.0;
    double maxFrameDelta = 0.1;
    int maxStepsPerAdvance = 16;
    double freeSpinDeceleration = 4.2;
    double restSpeed = 0.08; // an undecided release this slow glides instead of coasting
    double minPlannedSpeed = 5.4;
    double maxAngularSpeed = 30.0;
    int minExtraTurns = 2;
    int maxExtraTurns = 6;
    int reducedMotionExtraTurns = 0;
    double settleDuration = 0.24;
    double reducedMotionSettleDuration = 0.08;
    double fullEnergySpeed = 18.0;
    double dragTravelScale = 1.6 * std::numbers::pi;
    double movingEnergyDecay = 0.34;
    double idleEnergyDecay = 2.8;
    double pointerStiffness = 142.0;
    double pointerDamping = 13.5;
    double pointerDetentKick = 2.8;
    double maxPointerDeflection = 0.3;
    double tiltStiffness = 34.0;
    double tiltDamping = 7.8;
    double maxTilt = 0.17;
    double tiltNoise = 0.09;
    double maxSquash = 0.105;
    double depthSwell = 0.28;
    double maxLift = 0.13;
    double maxPointerTwist = 0.055;
    double maxPointerShift = 0.09;
    double maxPointerSquash = 0.22;
    double maxCameraPullback = 0.38;
    double maxCameraShift = 0.1;
    double bounceStiffness = 92.0;
    double bounceDamping = 11.5;
    double reducedMotionScale = 0.06; // every secondary motion under reduced motion
};

enum class Wheel3dMotionPhase { Idle, Dragging, Coasting, Settling };

// The pointer entered the cell of `sliceIndex`.
struct Wheel3dDetentEvent {
    int sliceIndex = 0;
    double energy = 0.0;

    friend bool operator==(const Wheel3dDetentEvent&, const Wheel3dDetentEvent&) = default;
};

// Everything the stage draws for one moment of the wheel.
struct Wheel3dSnapshot {
    double angle = 0.0;
    double angularVelocity = 0.0;
    double energy = 0.0;
    double pointerDeflection = 0.0;
    double tiltX = 0.0;
    double tiltY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double scaleZ = 1.0;
    double lift = 0.0;
    double pointerShiftX = 0.0;
    double pointerShiftY = 0.0;
    double pointerTwist = 0.0;
    double pointerSquash = 0.0;
    double cameraPullback = 0.0;
    double cameraShiftX = 0.0;
    double cameraShiftY = 0.0;
    double glow = 0.0;
    double bounce = 0.0;
    int selectedIndex = 0;
    Wheel3dMotionPhase phase = Wheel3dMotionPhase::Idle;
    bool reducedMotion = false;

    friend bool operator==(const Wheel3dSnapshot&, const Wheel3dSnapshot&) = default;
};

// What one call that moves the wheel produced, in order.
struct Wheel3dAdvanceResult {
    Wheel3dSnapshot snapshot;
    std::vector<Wheel3dDetentEvent> detents;
    std::optional<Wheel3dSettleEvent> settled;
};

// The wheel's one-axis motion model. A planned spin picks the constant
// deceleration that stops the rotor exactly on the centre of the planned slice
// after whole extra turns; an undecided spin coasts out and glides onto the
// slice under the pointer. Fixed steps keep it independent of the frame rate.
class Wheel3dPhysics {
public:
    static constexpr Wheel3dPhysicsConfig kConfig{};

    // `sliceCount` must be at least 2.
    explicit Wheel3dPhysics(int sliceCount);

    const Wheel3dPhysicsConfig& config() const { return kConfig; }
    int sliceCount() const { return _sliceCount; }
    Wheel3dMotionPhase phase() const { return _phase; }
    bool reducedMotion() const { return _reducedMotion; }
    double angle() const { return _angle; }

    // Refused while the wheel moves; drops a kept outcome.
    void configureSliceCount(int value);
    Wheel3dAdvanceResult setReducedMotion(bool on);

    Wheel3dAdvanceResult flick(const std::optional<Wheel3dOutcome>& outcome, double angularVelocity,
                               double energy);
    Wheel3dAdvanceResult beginDrag();
    Wheel3dAdvanceResult dragBy(double deltaRadians, double elapsedSeconds);
    // Without a velocity the smoothed drag velocity is used.
    Wheel3dAdvanceResult endDrag(std::optional<double> angularVelocity = std::nullopt,
                                 const std::optional<Wheel3dOutcome>& outcome = std::nullopt);
    // Runs the fixed steps a frame of `frameDelta` seconds covers; a bad delta
    // changes nothing.
    Wheel3dAdvanceResult advance(double frameDelta);

    // The slice under the pointer at rotor angle `angle`.
    int selectedIndexAt(double angle) const;
    // The rotor angle putting slice `sliceIndex`'s centre under the pointer:
    // direction +1 the first at or after `nearAngle` plus whole turns, -1 the
    // same backwards, 0 the nearest (extra turns ignored).
    double angleForSliceCenter(int sliceIndex, double nearAngle, int direction = 0,
                               int extraTurns = 0) const;
    // The angle to draw now, between fixed steps.
    double visualAngle() const;
    Wheel3dSnapshot snapshot() const;

private:
    struct Spring {
        double position = 0.0;
        double velocity = 0.0;
    };

    Wheel3dAdvanceResult makeResult(std::optional<Wheel3dSettleEvent> settled = std::nullopt);
    void step(std::optional<Wheel3dSettleEvent>& settled);
    void rotateTo(double newAngle);
    void beginFreeSettle();
    Wheel3dSettleEvent finishSettlement();
    void applyReleaseExcitation(double velocity);
    void applySettlementExcitation();
    void stepEnergy();
    void stepPointer(double dt);
    void stepPresentation(double dt);
    double secondaryScale() const;
    double sliceSpan() const;
    std::int64_t cellAt(double angle) const;
    double sliceCenter(int sliceIndex) const;
    void checkSliceIndex(int sliceIndex, const char* name) const;

    int _sliceCount;
    double _angle = 0.0;
    double _angularVelocity = 0.0;
    double _deceleration = 0.0;
    double _energy = 0.0;
    double _releaseEnergy = 0.0;
    double _dragTravel = 0.0;
    double _smoothedDragVelocity = 0.0;
    Spring _pointer;
    Spring _tiltX;
    Spring _tiltY;
    Spring _sway;
    Spring _bounce;
    double _flash = 0.0;
    double _elapsed = 0.0;
    double _accumulator = 0.0;
    bool _reducedMotion = false;
    int _spinDirection = 1;
    Wheel3dMotionPhase _phase = Wheel3dMotionPhase::Idle;
    std::optional<Wheel3dOutcome> _outcome;
    bool _planned = false;
    std::optional<double> _target;
    double _settleStart = 0.0;
    double _settleElapsed = 0.0;
    double _settleDuration = 0.0;
    std::vector<Wheel3dDetentEvent> _detents; // gathered for the call in progress
};

} // namespace velmora
