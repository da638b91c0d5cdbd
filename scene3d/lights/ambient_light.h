/*
 * A light with no state beyond colour and intensity, so a clone is a default-constructed light
 * that the shared base copy then fills in.
 */
#pragma once

#include "scene3d/lights/light.h"

namespace scene3d {

// Lights every surface evenly from all sides.
class AmbientLight : public Light {
public:
    explicit AmbientLight(Color color = Color(), float intensity = 1.0f)
        : Light(color, intensity) {}
    ObjectType type() const override { return ObjectType::AmbientLight; }

protected:
    std::unique_ptr<Object3D> cloneSelf() const override {
        auto copy = std::make_unique<AmbientLight>();
        copy->copyLightFrom(*this);
        return copy;
    }
};

} // namespace scene3d
