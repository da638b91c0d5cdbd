/*
 * Describes a box-shaped view through plain public fields; changes to them reach the projection
 * only at the next updateProjectionMatrix().
 */
#pragma once

#include "scene3d/cameras/camera.h"

namespace scene3d {

class OrthographicCamera : public Camera {
public:
    OrthographicCamera(float left = -1.0f, float right = 1.0f, float top = 1.0f,
                       float bottom = -1.0f, float near = 0.1f, float far = 2000.0f);
    ObjectType type() const override { return ObjectType::OrthographicCamera; }

    float left;
    float right;
    float top;
    float bottom;
    float near;
    float far;
    // Divides the visible width and height, so 2 shows half of each; must not be 0.
    float zoom = 1.0f;

    void updateProjectionMatrix() override;

protected:
    std::unique_ptr<Object3D> cloneSelf() const override;
};

} // namespace scene3d
