/*
 * Derives the light's direction from the world positions of light and target, and clones the light
 * together with its target and shadow settings.
 */
#include "scene3d/lights/directional_light.h"

#include <glm/geometric.hpp>

namespace scene3d {

DirectionalLight::DirectionalLight(Color color, float intensity) : Light(color, intensity) {
    position = {0.0f, 1.0f, 0.0f};
}

glm::vec3 DirectionalLight::direction() const {
    const glm::vec3 d = target().getWorldPosition() - getWorldPosition();
    // Light and target at the same point give a zero vector, which cannot be normalised, so
    // straight down stands in.
    return glm::dot(d, d) > 0.0f ? glm::normalize(d) : glm::vec3(0.0f, -1.0f, 0.0f);
}

std::unique_ptr<Object3D> DirectionalLight::cloneSelf() const {
    auto copy = std::make_unique<DirectionalLight>();
    copy->copyLightFrom(*this);
    copy->_ownTarget.position = _ownTarget.position;
    // A node set through setTarget is shared with the copy, not cloned.
    copy->_target = _target;
    copy->shadow.mapSize = shadow.mapSize;
    copy->shadow.bias = shadow.bias;
    copy->shadow.normalBias = shadow.normalBias;
    copy->shadow.radius = shadow.radius;
    auto& camera = copy->shadow.camera;
    camera.left = shadow.camera.left;
    camera.right = shadow.camera.right;
    camera.top = shadow.camera.top;
    camera.bottom = shadow.camera.bottom;
    camera.near = shadow.camera.near;
    camera.far = shadow.camera.far;
    // The matrix depends on the values above, so it is rebuilt after them.
    camera.updateProjectionMatrix();
    return copy;
}

} // namespace scene3d
