#pragma once

#include <glm/vec3.hpp>

namespace velmora {

// Velocities for a free toss of the coin after the result.
struct CoinTossImpulse {
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
};

} // namespace velmora
