/*
 * Works out where the dice camera looks and how far away it stands, using functions that keep no
 * state. diceCameraFrame grows a box around the dice, widens it while they roll, and converts it
 * to a target, a radius and a distance. The follow functions give the share of the way to cover in
 * one frame, and the shake function gives an offset to lay on top.
 */
#include "app/dice/dice3d_camera_frame.h"

#include "app/dice/dice_set_layout.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

double diceDieRadius(const DiceSpec& spec, int index) {
    const DieKind kind = spec.dice().value(index, DieKind::d6);
    return diceScaleForSpecAt(spec, index) * pickForDieKind(kind, 0.44, 0.48, 0.44, 0.5);
}

double diceCameraRadiusForBounds(const glm::dvec3& lo, const glm::dvec3& hi,
                                 const glm::dvec3& target) {
    // The farther side counts on each axis, since the target need not be the box's centre: x from
    // -1 to 3 seen from 0 gives 3.
    const glm::dvec3 far(std::max(std::abs(lo.x - target.x), std::abs(hi.x - target.x)),
                         std::max(std::abs(lo.y - target.y), std::abs(hi.y - target.y)),
                         std::max(std::abs(lo.z - target.z), std::abs(hi.z - target.z)));
    return glm::length(far);
}

Dice3dCameraFrame diceCameraFrame(const Dice3dFramingInput& in) {
    double r = 0.0;
    for (int i = 0; i < in.spec.dieCount(); ++i) {
        r = std::max(r, diceDieRadius(in.spec, i));
    }
    // The bounds start inverted so that the first die replaces both. Without dice they would stay
    // inverted, hence the substitute box below.
    glm::dvec3 lo(1e300), hi(-1e300);
    for (const glm::vec3& p : in.diePositions) {
        lo = glm::min(lo, glm::dvec3(p) - r);
        hi = glm::max(hi, glm::dvec3(p) + r);
    }
    if (in.diePositions.empty()) {
        lo = glm::dvec3(-r);
        hi = glm::dvec3(r);
    }
    const bool rolling = in.phase == Dice3dPhase::rolling;
    if (rolling && in.trajectoryBox) {
        const auto& b = *in.trajectoryBox;
        lo = glm::min(lo, glm::dvec3(b[0] - r, b[1] - 0.35 * r, b[2] - r));
        hi = glm::max(hi, glm::dvec3(b[3] + r, b[4] + 0.55 * r, b[5] + r));
    }
    if (rolling && !in.centerFraming) {
        // Widens x and z to at least 7.5 each way and leaves the height alone.
        lo = glm::min(lo, glm::dvec3(-7.5, lo.y, -7.5));
        hi = glm::max(hi, glm::dvec3(7.5, hi.y, 7.5));
    }
    lo.y = std::min(lo.y, -0.7);
    Dice3dCameraFrame frame;
    const glm::dvec3 centre = (lo + hi) * 0.5;
    if (!in.centerFraming) {
        const double pull = rolling ? 0.58 : 1.0;
        frame.target.x = centre.x * pull;
        frame.target.z = centre.z * pull;
    }
    frame.target.y = std::max(in.targetHeight, centre.y);
    // Measured from the final target, so pulling the target off the box's centre enlarges the
    // radius and the box stays covered.
    frame.radius = std::max(6.0, diceCameraRadiusForBounds(lo, hi, frame.target));
    const double f = in.fovDegrees * std::numbers::pi / 180.0;
    const double a = std::max(0.1, in.viewWidth / std::max(in.viewHeight, 1e-9));
    const double horizontal = 2.0 * std::atan(std::tan(f / 2.0) * a);
    // The narrower view angle decides. At 52 degrees and a view half as wide as high, the
    // horizontal angle is about 27.4 degrees, so half is 13.7.
    const double half = std::max(0.1, std::min(f, horizontal) / 2.0);
    // Dividing by the sine fits a sphere of this radius between the view's edges; the tangent
    // would place the camera too near.
    frame.distance = frame.radius / std::sin(half) * in.distanceScale * 1.1;
    if (rolling) {
        frame.distance *= 1.08 + 0.14 * in.planStrength;
    }
    return frame;
}

double diceCameraFollowAlpha(double delta, double rate) {
    // Written as a negation so that a NaN rate is caught as well.
    if (!std::isfinite(delta) || delta <= 0.0 || !(rate > 0.0)) {
        return 0.0;
    }
    // The exponential makes the pace independent of the frame rate: at rate 8.4, one step of 0.02
    // s covers about 15 % of the way, the same as two steps of 0.01 s.
    return std::clamp(1.0 - std::exp(-rate * std::min(delta, 0.05)), 0.0, 1.0);
}

double diceCameraFollowRate(Dice3dPhase phase) {
    switch (phase) {
    case Dice3dPhase::rolling:
        return 8.4;
    case Dice3dPhase::settling:
        return 7.0;
    default:
        return 9.2;
    }
}

glm::dvec3 diceCameraDirection(double elevationDegrees) {
    const double e = elevationDegrees * std::numbers::pi / 180.0;
    // A unit vector, so a caller can scale it by the distance directly.
    return {0.0, std::sin(e), std::cos(e)};
}

glm::dvec3 diceShakeOffset(double shake, double cameraShake, double t, bool reducedMotion) {
    if (reducedMotion || shake < 0.003) {
        return glm::dvec3(0.0);
    }
    const double s = shake * cameraShake * 0.35;
    // Unequal frequencies and phases keep the axes out of step, so the shake does not run along
    // one line.
    return {std::sin(41 * t) * s, std::sin(53 * t + 1.1) * 0.6 * s,
            std::sin(37 * t + 0.4) * 0.18 * s};
}

} // namespace velmora
