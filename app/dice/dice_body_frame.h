#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace velmora {

// One die at one recorded frame.
struct DiceBodyFrame {
    glm::vec3 position{0.0f};
    // Unit quaternion from the die model's frame to the world frame.
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};

    friend bool operator==(const DiceBodyFrame&, const DiceBodyFrame&) = default;
};

} // namespace velmora
