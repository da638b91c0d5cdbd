/*
 * Grows axis-aligned boxes and carries them through a matrix, starting from inverted infinite
 * bounds so that the first point sets both corners.
 */
#include "scene3d/math/box3.h"

#include <glm/common.hpp>

namespace scene3d {

void Box3::expandByPoint(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Box3::expandByBox(const Box3& box) {
    // The corners of a default empty box are infinite and would stretch this one without limit.
    if (!box.isEmpty()) {
        expandByPoint(box.min);
        expandByPoint(box.max);
    }
}

Box3 Box3::transformed(const glm::mat4& m) const {
    Box3 out;
    if (isEmpty()) {
        return out;
    }
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick max on x, y and z: i = 5 gives (max.x, min.y, max.z).
        const glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y,
                               (i & 4) ? max.z : min.z);
        out.expandByPoint(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
}

} // namespace scene3d
