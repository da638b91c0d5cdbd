#pragma once

#include <glm/vec3.hpp>

namespace velmora::physics {

class Body;

// One touching point between two bodies after the last step.
struct Contact {
    Body* a = nullptr;
    Body* b = nullptr;
    // Points from b toward a.
    glm::vec3 normalOnB{0.0f};
    glm::vec3 pointOnA{0.0f};
    glm::vec3 pointOnB{0.0f};
    // Negative when the bodies overlap.
    float distance = 0.0f;
};

} // namespace velmora::physics
