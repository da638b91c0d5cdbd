/*
 * Moves rays between spaces and tests them against spheres, boxes and triangles. The sphere and
 * box tests only answer yes or no, while the triangle test returns a distance. The ray starts at
 * its origin, so shapes wholly behind it are missed. The sphere test and the distances rely on a
 * unit direction, which transformed() restores.
 */
#include "scene3d/math/ray.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace scene3d {

Ray Ray::transformed(const glm::mat4& m) const {
    const glm::vec3 o(m * glm::vec4(origin, 1.0f));
    // Moving two points and subtracting them cancels the translation. After normalising, distances
    // are measured in the new space, so under a scale of 2 a hit at 3 is found at 6.
    const glm::vec3 d = glm::vec3(m * glm::vec4(origin + direction, 1.0f)) - o;
    return {o, glm::normalize(d)};
}

bool Ray::intersectsSphere(const Sphere& sphere) const {
    if (sphere.isEmpty()) {
        return false;
    }
    const glm::vec3 toCenter = sphere.center - origin;
    const float along = glm::dot(toCenter, direction);
    // Pythagoras gives the squared distance from the centre to the ray's line, which holds only
    // for a unit direction.
    const float distanceSq = glm::dot(toCenter, toCenter) - along * along;
    const float r2 = sphere.radius * sphere.radius;
    if (distanceSq > r2) {
        return false;
    }
    const float half = std::sqrt(r2 - distanceSq);
    // This is the far crossing, so an origin inside the sphere still counts as a hit.
    return along + half >= 0.0f;
}

bool Ray::intersectsBox(const Box3& box) const {
    if (box.isEmpty()) {
        return false;
    }
    float tmin = -INFINITY, tmax = INFINITY;
    for (int i = 0; i < 3; ++i) {
        // A zero component gives an infinite inverse, so an origin outside that pair of faces ends
        // in a miss.
        const float inv = 1.0f / direction[i];
        float t0 = (box.min[i] - origin[i]) * inv;
        float t1 = (box.max[i] - origin[i]) * inv;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // Keeps the overlap of the stretches in which the ray is between each pair of faces; once
        // it is empty the box is missed.
        tmin = std::max(tmin, t0);
        tmax = std::min(tmax, t1);
        if (tmax < tmin) {
            return false;
        }
    }
    return tmax >= 0.0f;
}

std::optional<float> Ray::intersectTriangle(const glm::vec3& a, const glm::vec3& b,
                                            const glm::vec3& c, bool backfaceCulling) const {
    const glm::vec3 edge1 = b - a;
    const glm::vec3 edge2 = c - a;
    const glm::vec3 normal = glm::cross(edge1, edge2);
    // A positive value means the ray runs along the normal and meets the back of the triangle.
    // Zero means it is parallel or the triangle has no area.
    float dDotN = glm::dot(direction, normal);
    float sign = 1.0f;
    if (dDotN > 0.0f) {
        if (backfaceCulling) {
            return std::nullopt;
        }
        sign = 1.0f;
    } else if (dDotN < 0.0f) {
        sign = -1.0f;
        dDotN = -dDotN;
    } else {
        return std::nullopt;
    }
    const glm::vec3 diff = origin - a;
    // This and the next product are the hit's barycentric weights times dDotN. Comparing them
    // unscaled puts off the division until a hit is certain.
    const float dDotQxE2 = sign * glm::dot(direction, glm::cross(diff, edge2));
    if (dDotQxE2 < 0.0f) {
        return std::nullopt;
    }
    const float dDotE1xQ = sign * glm::dot(direction, glm::cross(edge1, diff));
    if (dDotE1xQ < 0.0f || dDotQxE2 + dDotE1xQ > dDotN) {
        return std::nullopt;
    }
    const float qDotN = -sign * glm::dot(diff, normal);
    if (qDotN < 0.0f) {
        return std::nullopt;
    }
    // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) and a ray from (0.25, 0.25, 2) along -z,
    // qDotN = 2 and dDotN = 1, a distance of 2.
    return qDotN / dDotN;
}

} // namespace scene3d
