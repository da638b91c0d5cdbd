/*
 * Turns the surface's shape and the coin's position into camera spots for the phases of a flip.
 * The width-to-height ratio picks a framing, the spots are computed from it, and followFactor says
 * how much of the way to cover. Nothing here keeps state, so results depend on the arguments
 * alone.
 */
#include "app/coin/coin_camera_rig.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace velmora::coin_camera {

double aspectOf(double width, double height) {
    // A NaN or infinite width counts as 0 and such a height as 1, so the ratio stays finite.
    const double w = std::isfinite(width) ? std::max(width, 0.0) : 0.0;
    const double h = std::isfinite(height) ? std::max(height, 1.0) : 1.0;
    return w / h;
}

CoinFraming framingFor(double aspect) {
    if (aspect < 0.82) {
        return {5.9, 0.55, 4.4};
    }
    if (aspect <= 1.35) {
        return {5.6, 0.85, 4.1};
    }
    return {5.35, 0.85, 4.6};
}

glm::vec3 trackingPosition(glm::vec3 coin, double aspect, bool revealed) {
    const CoinFraming framing = framingFor(aspect);
    const double offset = aspect < 0.82 ? 0.55 : 0.85;
    const double distance = revealed ? framing.orbitDistance : framing.distance;
    return {static_cast<float>(std::clamp(coin.x + offset, -3.0, 3.0)), coin.y + 0.9f,
            static_cast<float>(coin.z + distance)};
}

glm::vec3 orbitTarget(glm::vec3 coin, const CoinFraming& framing) {
    const glm::vec3 rest(static_cast<float>(framing.cameraX), static_cast<float>(kRestHeight),
                         static_cast<float>(framing.distance));
    const glm::vec3 d = rest - coin;
    const double length = glm::length(d);
    // A resting spot within 0.001 of the coin gives no direction, so k is 0 and only the height
    // floor below lifts the camera. With the default framing and a coin at (0, 0.088, 0), the
    // length is about 5.83 and k about 0.79, giving roughly (0.67, 1.79, 4.22).
    const double k = length <= 0.001 ? 0.0 : framing.orbitDistance / length;
    const double x = std::clamp(coin.x + d.x * k, -2.6, 2.6);
    const double y = std::clamp(std::max(coin.y + d.y * k, coin.y + 1.05), 0.8, 4.3);
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(coin.z + d.z * k)};
}

glm::vec3 windupTarget(const CoinFraming& framing, double intensity, bool reducedMotion,
                       double elapsed) {
    // Reduced motion cuts the tremble to 12 percent but leaves the lean-in whole.
    const double m = reducedMotion ? 0.12 : 1.0;
    return {static_cast<float>(framing.cameraX + 0.08 * intensity * m * std::sin(29.0 * elapsed)),
            static_cast<float>(kRestHeight + 0.055 * intensity * m * std::sin(37.0 * elapsed + 1.2)),
            static_cast<float>(framing.distance - 0.28 * intensity)};
}

glm::vec3 idleTarget(const CoinFraming& framing, double aimYaw) {
    const double x = framing.cameraX;
    const double z = framing.distance;
    const double c = std::cos(aimYaw);
    const double s = std::sin(aimYaw);
    return {static_cast<float>(x * c + z * s), static_cast<float>(kRestHeight),
            static_cast<float>(-x * s + z * c)};
}

double followFactor(bool immediate, bool reducedMotion, bool revealed, double coinToLook) {
    if (immediate) {
        return 1.0;
    }
    double factor = reducedMotion ? 0.32 : (revealed ? 0.1 : 0.18);
    if (revealed) {
        // A coin far from the look point is caught up faster: a distance of 2 gives 0.28, where
        // 0.1 would apply otherwise.
        factor = std::max(factor, std::clamp(0.1 + 0.09 * coinToLook, 0.1, 0.42));
    }
    return factor;
}

} // namespace velmora::coin_camera
