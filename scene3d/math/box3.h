#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <limits>

namespace scene3d {

// Axis-aligned box; empty while min > max.
struct Box3 {
    glm::vec3 min{std::numeric_limits<float>::infinity()};
    glm::vec3 max{-std::numeric_limits<float>::infinity()};

    bool isEmpty() const { return max.x < min.x || max.y < min.y || max.z < min.z; }
    void expandByPoint(const glm::vec3& p);
    void expandByBox(const Box3& box);
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return isEmpty() ? glm::vec3(0.0f) : max - min; }
    // The box around the eight transformed corners.
    Box3 transformed(const glm::mat4& m) const;
};

} // namespace scene3d
