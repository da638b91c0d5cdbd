#pragma once

#include <QPointF>
#include <QSizeF>

namespace velmora {

// Where the wheel's camera stands for a view of some aspect ratio, and where
// the rotor's centre lands on screen through it.
struct Wheel3dCameraFrame {
    double fovDegrees = 35;
    double cameraX = 0;
    double cameraY = 0;
    double cameraZ = 7;
    double targetX = 0;
    double targetY = 0;
    double targetZ = 0;
    double near = 0.1;
    double far = 50;

    friend bool operator==(const Wheel3dCameraFrame&, const Wheel3dCameraFrame&) = default;

    // aspect = width / height.
    static Wheel3dCameraFrame suggestedForAspect(double aspect);
    // The rotor's centre (0, 0.04, 0) projected into a view of `size` pixels.
    QPointF rotorCenterOnScreen(const QSizeF& size) const;
};

} // namespace velmora
