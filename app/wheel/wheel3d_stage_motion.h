#pragma once

#include "app/wheel/wheel3d_outcome.h"
#include "app/wheel/wheel3d_scene.h"
#include "app/wheel/wheel3d_settle_event.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace velmora {

class Wheel3dController;

// The presentation turn that swings a wheel of 7 or more slices so the winner
// reads horizontally (and a smaller one back to its home pose), as a rotation
// of the whole wheel in (-pi, pi].
double wheel3dPresentationAngleForSelection(int sliceIndex, int sliceCount, double angle);

// What the 3D stage does with a pointer besides drawing: turns presses, moves
// and releases into drags, tap spins, decided and undecided spins of the
// controller, and keeps the stage's two springs, the presentation turn after
// a stop and the jelly stretch while the rim is pulled outward.
class Wheel3dStageMotion {
public:
    static constexpr double kTapTravel = 14;       // logical pixels
    static constexpr double kTapMs = 300;
    static constexpr double kMouseGain = 1.65;
    static constexpr double kMouseSpinSpeed = 0.9; // rad/s after the gain
    static constexpr double kTouchSpinSpeed = 2.2;

    void setController(Wheel3dController* controller) { _controller = controller; }
    void setViewSize(const QSizeF& size) { _size = size; }
    // The rotor's centre on screen; none until the camera is framed.
    void setRotorCenter(std::optional<QPointF> centre) { _rotorCenter = centre; }
    void setPlannedOutcome(std::optional<Wheel3dOutcome> outcome) { _planned = std::move(outcome); }
    const std::optional<Wheel3dOutcome>& plannedOutcome() const { return _planned; }

    // Times in milliseconds; `mouseLike` for a mouse or trackpad.
    void pointerDown(int pointerId, QPointF position, double timeMs, bool mouseLike);
    void pointerMove(int pointerId, QPointF position, double timeMs);
    void pointerUp(int pointerId, QPointF position, double timeMs);
    void pointerCancel(int pointerId);
    // The accessibility (and keyboard) spin: only onto a planned outcome, from rest.
    bool semanticsTap();
    bool isTracking() const { return _pointer.has_value(); }

    // A stop sets the presentation target; motion without a stop resets it.
    void settled(const Wheel3dSettleEvent& event, int sliceCount);
    void movedWithoutStop() { _presentationTarget = 0; }

    void advanceJelly(double dt, bool reducedMotion);
    void advancePresentation(double dt, bool reducedMotion);
    // Whether both springs are at rest on their targets.
    bool isAtRest() const;

    Wheel3dScenePose pose(double visualAngle) const;
    double presentationTarget() const { return _presentationTarget; }
    double presentationAngle() const { return _presentation; }
    double stretch() const { return _stretch; }
    double stretchTarget() const { return _stretchTarget; }

private:
    void clearGesture();
    QPointF centre() const;
    double minSide() const { return std::min(_size.width(), _size.height()); }

    Wheel3dController* _controller = nullptr;
    QSizeF _size;
    std::optional<QPointF> _rotorCenter;
    std::optional<Wheel3dOutcome> _planned;

    std::optional<int> _pointer;
    QPointF _centre;
    std::optional<double> _previousAngle;
    std::optional<double> _previousTime;
    std::optional<double> _pressTime;
    QPointF _lastPosition;
    double _travel = 0;
    double _pressRadius = 0;
    bool _caughtMoving = false;
    bool _mouseLike = false;

    double _stretch = 0;
    double _stretchVelocity = 0;
    double _stretchTarget = 0;
    double _direction = 0;
    double _directionVelocity = 0;
    double _directionTarget = 0;

    double _presentation = 0;
    double _presentationVelocity = 0;
    double _presentationTarget = 0;
};

} // namespace velmora
