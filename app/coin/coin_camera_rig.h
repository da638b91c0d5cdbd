#pragma once

#include <glm/vec3.hpp>

namespace velmora {

// How the camera frames the launcher for a surface's shape.
struct CoinFraming {
    // Camera z while framing the launcher.
    double distance = 5.35;
    double cameraX = 0.85;
    // Distance from the coin while orbiting it after the reveal.
    double orbitDistance = 4.6;
};

namespace coin_camera {

inline constexpr double kRestHeight = 2.25;
inline constexpr glm::vec3 kLookStart{0.0f, 1.35f, 0.0f};

// Width over height; a height below 1 (a surface not laid out yet) counts as 1.
double aspectOf(double width, double height);
CoinFraming framingFor(double aspect);

// Where the camera sits while it follows the coin exactly.
glm::vec3 trackingPosition(glm::vec3 coin, double aspect, bool revealed);
// The orbit spot after the reveal: the resting camera's direction from the
// coin, at the orbit distance, kept inside the room.
glm::vec3 orbitTarget(glm::vec3 coin, const CoinFraming& framing);
// The wind-up's tremble and lean-in.
glm::vec3 windupTarget(const CoinFraming& framing, double intensity, bool reducedMotion,
                       double elapsed);
// The resting spot turned about the vertical axis by the user's aim.
glm::vec3 idleTarget(const CoinFraming& framing, double aimYaw);
// How far the camera moves toward its target this frame.
double followFactor(bool immediate, bool reducedMotion, bool revealed, double coinToLook);

} // namespace coin_camera

} // namespace velmora
