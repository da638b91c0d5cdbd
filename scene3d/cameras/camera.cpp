/*
 * Recomputes the stored inverses when the world or projection matrix is updated here, so the view
 * matrix is only as fresh as the last updateMatrixWorld.
 */
#include "scene3d/cameras/camera.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace scene3d {

void Camera::updateMatrixWorld(bool force) {
    Object3D::updateMatrixWorld(force);
    // Has to follow the base call, which updates matrixWorld().
    _matrixWorldInverse = glm::inverse(matrixWorld());
}

void Camera::setProjection(const glm::mat4& projection) {
    _projectionMatrix = projection;
    _projectionMatrixInverse = glm::inverse(projection);
}

void Camera::copyCameraFrom(const Camera& source) {
    copyBaseFrom(source);
    _matrixWorldInverse = source._matrixWorldInverse;
    setProjection(source._projectionMatrix);
}

} // namespace scene3d
