#pragma once

#include "scene3d/lights/light.h"

namespace scene3d {

// Light from a point. Falls off as 1 / distance^decay (three.js's physical
// falloff); a `distance` above 0 fades it smoothly to nothing at that range.
class PointLight : public Light {
public:
    explicit PointLight(Color color = Color(), float intensity = 1.0f, float distance = 0.0f,
                        float decay = 2.0f)
        : Light(color, intensity), distance(distance), decay(decay) {}
    ObjectType type() const override { return ObjectType::PointLight; }

    float distance;
    float decay;

protected:
    std::unique_ptr<Object3D> cloneSelf() const override {
        auto copy = std::make_unique<PointLight>(color, intensity, distance, decay);
        copy->copyLightFrom(*this);
        return copy;
    }
};

} // namespace scene3d
