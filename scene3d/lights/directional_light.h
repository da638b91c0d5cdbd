#pragma once

#include "scene3d/lights/light.h"
#include "scene3d/lights/light_shadow.h"

namespace scene3d {

// Parallel light shining from its position toward its target (by default a
// node of its own at the origin; setTarget points it at a node in the scene).
class DirectionalLight : public Light {
public:
    explicit DirectionalLight(Color color = Color(), float intensity = 1.0f);
    ObjectType type() const override { return ObjectType::DirectionalLight; }

    LightShadow shadow;

    Object3D& target() { return _target != nullptr ? *_target : _ownTarget; }
    const Object3D& target() const { return _target != nullptr ? *_target : _ownTarget; }
    // A node the caller keeps alive (usually one in the same scene); null for the own target.
    void setTarget(Object3D* node) { _target = node; }
    // World-space direction the light travels (from position to target).
    glm::vec3 direction() const;

protected:
    std::unique_ptr<Object3D> cloneSelf() const override;

private:
    Object3D _ownTarget;
    Object3D* _target = nullptr;
};

} // namespace scene3d
