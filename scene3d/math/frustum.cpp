/*
 * Extracts the clip planes from a projection * view matrix and tests spheres against them.
 */
#include "scene3d/math/frustum.h"

#include <glm/geometric.hpp>

namespace scene3d {

Frustum Frustum::fromMatrix(const glm::mat4& m) {
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f;
    // A point is inside when -w <= x, y, z <= w in clip space, so each plane is the w row plus or
    // minus another row: x >= -w becomes row3 + row0.
    f.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (auto& plane : f.planes) {
        const float length = glm::length(glm::vec3(plane));
        if (length > 0.0f) {
            // With unit normals the plane equation gives a true distance, which can be compared
            // with a radius.
            plane /= length;
        }
    }
    return f;
}

bool Frustum::intersectsSphere(const Sphere& sphere) const {
    // An empty sphere counts as visible here, while Ray::intersectsSphere treats it as a miss.
    if (sphere.isEmpty()) {
        return true;
    }
    for (const auto& plane : planes) {
        // Only a sphere wholly behind one plane is rejected, so one near a corner may pass while
        // outside.
        if (glm::dot(glm::vec3(plane), sphere.center) + plane.w < -sphere.radius) {
            return false;
        }
    }
    return true;
}

} // namespace scene3d
