#pragma once

#include "scene3d/math/sphere.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace scene3d {

// Six planes (normal.xyz, constant w) facing inward, from a projection * view matrix.
struct Frustum {
    std::array<glm::vec4, 6> planes{};

    static Frustum fromMatrix(const glm::mat4& projectionView);
    bool intersectsSphere(const Sphere& sphere) const;
};

} // namespace scene3d
