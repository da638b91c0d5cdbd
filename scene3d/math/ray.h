#pragma once

#include "scene3d/math/box3.h"
#include "scene3d/math/sphere.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace scene3d {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};

    glm::vec3 at(float t) const { return origin + direction * t; }
    Ray transformed(const glm::mat4& m) const;
    bool intersectsSphere(const Sphere& sphere) const;
    bool intersectsBox(const Box3& box) const;
    // Distance along the ray to triangle (a, b, c); none when missed or, with
    // `backfaceCulling`, when the triangle faces away.
    std::optional<float> intersectTriangle(const glm::vec3& a, const glm::vec3& b,
                                           const glm::vec3& c, bool backfaceCulling) const;
};

} // namespace scene3d
