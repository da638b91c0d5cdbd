/*
 * Carries a bounding sphere through a matrix, using the longest of its three axis columns as the
 * radius scale.
 */
#include "scene3d/math/sphere.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace scene3d {

Sphere Sphere::transformed(const glm::mat4& m) const {
    const float sx = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    const float sy = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    const float sz = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    // Scales of 1, 2 and 3 triple the radius; comparing squares needs only one square root.
    return {glm::vec3(m * glm::vec4(center, 1.0f)), radius * std::sqrt(std::max({sx, sy, sz}))};
}

} // namespace scene3d
