#pragma once

#include "scene3d/lights/light.h"

namespace scene3d {

// Sky colour from above blending into ground colour from below; "above" is
// the direction from the origin to the light's position (straight up by default).
class HemisphereLight : public Light {
public:
    explicit HemisphereLight(Color sky = Color(), Color ground = Color(), float intensity = 1.0f)
        : Light(sky, intensity), groundColor(ground) {
        position = {0.0f, 1.0f, 0.0f};
    }
    ObjectType type() const override { return ObjectType::HemisphereLight; }

    Color groundColor;

protected:
    std::unique_ptr<Object3D> cloneSelf() const override {
        auto copy = std::make_unique<HemisphereLight>();
        copy->copyLightFrom(*this);
        copy->groundColor = groundColor;
        return copy;
    }
};

} // namespace scene3d
