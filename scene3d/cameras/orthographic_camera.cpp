/*
 * Builds a parallel projection from six planes and a zoom, and clones cameras with both.
 */
#include "scene3d/cameras/orthographic_camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace scene3d {

OrthographicCamera::OrthographicCamera(float l, float r, float t, float b, float n, float f)
    : left(l), right(r), top(t), bottom(b), near(n), far(f) {
    updateProjectionMatrix();
}

void OrthographicCamera::updateProjectionMatrix() {
    // Zoom shrinks the box around its centre: left 0, right 4 and zoom 2 give dx 1 and cx 2, so 1
    // to 3 is visible.
    const float dx = (right - left) / (2.0f * zoom);
    const float dy = (top - bottom) / (2.0f * zoom);
    const float cx = (right + left) / 2.0f;
    const float cy = (top + bottom) / 2.0f;
    setProjection(glm::ortho(cx - dx, cx + dx, cy - dy, cy + dy, near, far));
}

std::unique_ptr<Object3D> OrthographicCamera::cloneSelf() const {
    auto copy = std::make_unique<OrthographicCamera>(left, right, top, bottom, near, far);
    copy->zoom = zoom;
    // Replaces the matrix the constructor built at zoom 1.
    copy->copyCameraFrom(*this);
    return copy;
}

} // namespace scene3d
