/*
 * A light with a position, a cone, a range and a decay, aimed at a target node. The target is
 * either the light's own node or one set from outside; both accessors choose between them by
 * testing the pointer for null.
 */
#pragma once

#include "scene3d/lights/light.h"

#include <numbers>

namespace scene3d {

// A cone of light from its position toward its target; `angle` is the cone's
// half angle, `penumbra` the soft fraction of its edge.
class SpotLight : public Light {
public:
    explicit SpotLight(Color color = Color(), float intensity = 1.0f, float distance = 0.0f,
                       float angle = std::numbers::pi_v<float> / 3.0f, float penumbra = 0.0f,
                       float decay = 2.0f)
        : Light(color, intensity), distance(distance), angle(angle), penumbra(penumbra),
          decay(decay) {
        position = {0.0f, 1.0f, 0.0f};
    }
    ObjectType type() const override { return ObjectType::SpotLight; }

    float distance;
    float angle;
    float penumbra;
    float decay;

    Object3D& target() { return _target != nullptr ? *_target : _ownTarget; }
    const Object3D& target() const { return _target != nullptr ? *_target : _ownTarget; }
    // Only the raw pointer is kept, so the node must stay alive while it is set; null goes back to
    // the own target.
    void setTarget(Object3D* node) { _target = node; }

protected:
    std::unique_ptr<Object3D> cloneSelf() const override {
        auto copy = std::make_unique<SpotLight>(color, intensity, distance, angle, penumbra, decay);
        copy->copyLightFrom(*this);
        copy->_ownTarget.position = _ownTarget.position;
        // Both lights now aim at the same outside node, if one is set.
        copy->_target = _target;
        return copy;
    }

private:
    Object3D _ownTarget;
    Object3D* _target = nullptr;
};

} // namespace scene3d
