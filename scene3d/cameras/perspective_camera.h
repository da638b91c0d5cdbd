/*
 * Holds the settings of a perspective view as public fields; call updateProjectionMatrix() after
 * changing them, or the old projection stays in use.
 */
#pragma once

#include "scene3d/cameras/camera.h"

namespace scene3d {

class PerspectiveCamera : public Camera {
public:
    // `fov` is the vertical field of view in degrees.
    explicit PerspectiveCamera(float fov = 50.0f, float aspect = 1.0f, float near = 0.1f,
                               float far = 2000.0f);
    ObjectType type() const override { return ObjectType::PerspectiveCamera; }

    float fov;
    // Width divided by height of the view.
    float aspect;
    float near;
    float far;
    // Divides the frustum's size; must not be 0.
    float zoom = 1.0f;

    void updateProjectionMatrix() override;

protected:
    std::unique_ptr<Object3D> cloneSelf() const override;
};

} // namespace scene3d
