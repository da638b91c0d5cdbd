#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace velmora {

// The coin's pose after one step.
struct CoinFlipFrame {
    glm::vec3 position{0.0f};
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};

    friend bool operator==(const CoinFlipFrame&, const CoinFlipFrame&) = default;
};

} // namespace velmora
