/*
 * Chooses a camera placement for portrait, near-square and wide views, and projects the rotor's
 * centre through a placement with plain vector maths to get its pixel position.
 */
#include "app/wheel/wheel3d_camera_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {
namespace {

double tanDegrees(double degrees) { return std::tan(degrees * std::numbers::pi / 180.0); }

} // namespace

Wheel3dCameraFrame Wheel3dCameraFrame::suggestedForAspect(double aspect) {
    Wheel3dCameraFrame frame;
    if (aspect < 1.0) {
        frame.fovDegrees = 34;
        frame.cameraX = 0.12;
        frame.cameraY = 0.42;
        // The second bound keeps at least 2.21 units visible above and below the view's centre at
        // the wheel's distance; 17 is half the 34 degree field. At aspect 0.5 the first bound wins
        // with 11.2, at 0.9 the second with about 7.23.
        frame.cameraZ = std::max(5.6 / std::clamp(aspect, 0.45, 1.0), 2.21 / tanDegrees(17));
    } else if (aspect <= 1.55) {
        frame.fovDegrees = 35;
        frame.cameraX = 0.22;
        frame.cameraY = 0.42;
        frame.cameraZ = std::max(5.7, 2.21 / tanDegrees(17.5));
    } else {
        frame.fovDegrees = 36;
        frame.cameraX = 0.3;
        frame.cameraY = 0.38;
        frame.cameraZ = std::max(5.2, 2.17 / tanDegrees(18));
    }
    frame.targetY = frame.cameraY;
    return frame;
}

QPointF Wheel3dCameraFrame::rotorCenterOnScreen(const QSizeF& size) const {
    const double w = size.width();
    const double h = size.height();
    double fx = targetX - cameraX;
    double fy = targetY - cameraY;
    double fz = targetZ - cameraZ;
    const double fl = std::sqrt(fx * fx + fy * fy + fz * fz);
    fx /= fl;
    fy /= fl;
    fz /= fl;
    double rx = -fz;
    double ry = 0;
    double rz = fx;
    const double rl = std::sqrt(rx * rx + rz * rz);
    // Looking straight up or down leaves no horizontal direction, so x is taken as right instead
    // of dividing by zero.
    if (rl < 1e-9) {
        rx = 1;
        rz = 0;
    } else {
        rx /= rl;
        rz /= rl;
    }
    // up = right x forward
    const double ux = ry * fz - rz * fy;
    const double uy = rz * fx - rx * fz;
    const double uz = rx * fy - ry * fx;
    const double px = 0 - cameraX;
    const double py = 0.04 - cameraY;
    const double pz = 0 - cameraZ;
    const double depth = px * fx + py * fy + pz * fz;
    const double t = tanDegrees(fovDegrees / 2);
    const double xNdc = (px * rx + py * ry + pz * rz) / (depth * t * w / h);
    const double yNdc = (px * ux + py * uy + pz * uz) / (depth * t);
    // Screen y grows downward, hence the flipped sign: in an 800 by 800 view with the suggested
    // frame, yNdc is about -0.172 and y about 469, a little below the middle.
    return {(xNdc / 2 + 0.5) * w, (0.5 - yNdc / 2) * h};
}

} // namespace velmora
