#pragma once

#include <glm/vec3.hpp>

namespace velmora::physics {

class Body;

// Two bodies began to touch during a step.
struct CollisionEvent {
    Body* a = nullptr;
    Body* b = nullptr;
    // Points from b toward a.
    glm::vec3 normalOnB{0.0f};
    glm::vec3 point{0.0f};
    // Relative speed along the normal at the contact, taken before the solver
    // changed the velocities; 0 or more.
    float impactSpeed = 0.0f;

    bool involves(const Body& body) const { return a == &body || b == &body; }
    Body* other(const Body& body) const { return a == &body ? b : a; }
};

} // namespace velmora::physics
