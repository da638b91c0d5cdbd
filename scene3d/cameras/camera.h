#pragma once

#include "scene3d/core/object3d.h"

namespace scene3d {

// Looks along its local -z. The renderer reads matrixWorldInverse (the view
// matrix) and projectionMatrix.
class Camera : public Object3D {
public:
    const glm::mat4& matrixWorldInverse() const { return _matrixWorldInverse; }
    const glm::mat4& projectionMatrix() const { return _projectionMatrix; }
    const glm::mat4& projectionMatrixInverse() const { return _projectionMatrixInverse; }
    virtual void updateProjectionMatrix() = 0;
    void updateMatrixWorld(bool force = false) override;
    // Turns the camera about its own view axis (positive: counter-clockwise on screen).
    void roll(float angle) { rotateZ(angle); }

protected:
    bool facesNegativeZ() const override { return true; }
    void setProjection(const glm::mat4& projection);
    void copyCameraFrom(const Camera& source);

private:
    glm::mat4 _matrixWorldInverse{1.0f};
    glm::mat4 _projectionMatrix{1.0f};
    glm::mat4 _projectionMatrixInverse{1.0f};
};

} // namespace scene3d
