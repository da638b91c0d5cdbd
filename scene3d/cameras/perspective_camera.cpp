/*
 * Derives a symmetric frustum from the vertical angle, aspect, planes and zoom, and clones cameras
 * with them.
 */
#include "scene3d/cameras/perspective_camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace scene3d {

PerspectiveCamera::PerspectiveCamera(float fovDegrees, float aspectRatio, float nearPlane,
                                     float farPlane)
    : fov(fovDegrees), aspect(aspectRatio), near(nearPlane), far(farPlane) {
    updateProjectionMatrix();
}

void PerspectiveCamera::updateProjectionMatrix() {
    // Half the height of the near plane: fov 90 and near 0.1 give 0.1 at zoom 1 and 0.05 at zoom
    // 2.
    const float top = near * std::tan(glm::radians(0.5f * fov)) / zoom;
    const float height = 2.0f * top;
    const float width = aspect * height;
    setProjection(glm::frustum(-0.5f * width, 0.5f * width, -top, top, near, far));
}

std::unique_ptr<Object3D> PerspectiveCamera::cloneSelf() const {
    auto copy = std::make_unique<PerspectiveCamera>(fov, aspect, near, far);
    copy->zoom = zoom;
    // Replaces the matrix built before zoom was copied.
    copy->copyCameraFrom(*this);
    return copy;
}

} // namespace scene3d
