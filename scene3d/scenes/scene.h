#pragma once

#include "scene3d/core/object3d.h"
#include "scene3d/math/color.h"
#include "scene3d/scenes/fog.h"
#include "scene3d/textures/texture.h"

#include <memory>
#include <optional>

namespace scene3d {

// The root of what a renderer draws: fog, an optional background colour
// (drawn instead of the renderer's clear colour) and an optional environment
// that lights every standard material without an envMap of its own.
class Scene : public Object3D {
public:
    ObjectType type() const override { return ObjectType::Scene; }

    std::optional<Fog> fog;
    std::optional<Color> background;
    // A prefiltered map from PMREMGenerator, or an equirectangular image
    // (prefiltered by the renderer once per version of it).
    std::shared_ptr<Texture> environment;
    // Replaces the materials' envMapIntensity where the scene's environment is used.
    float environmentIntensity = 1.0f;

protected:
    std::unique_ptr<Object3D> cloneSelf() const override {
        auto copy = std::make_unique<Scene>();
        copy->copyBaseFrom(*this);
        copy->fog = fog;
        copy->background = background;
        copy->environment = environment;
        copy->environmentIntensity = environmentIntensity;
        return copy;
    }
};

} // namespace scene3d
