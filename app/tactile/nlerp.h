#pragma once

#include <glm/gtc/quaternion.hpp>

namespace velmora {

// Normalised linear blend of two orientations along the shorter arc: cheap,
// and close enough to a slerp for the small steps of a replay.
template <typename T, glm::qualifier Q>
glm::qua<T, Q> nlerp(const glm::qua<T, Q>& from, glm::qua<T, Q> to, T t) {
    if (glm::dot(from, to) < T(0)) {
        to = -to;
    }
    const glm::qua<T, Q> blended(from.w * (T(1) - t) + to.w * t, from.x * (T(1) - t) + to.x * t,
                                 from.y * (T(1) - t) + to.y * t, from.z * (T(1) - t) + to.z * t);
    return glm::normalize(blended);
}

} // namespace velmora
