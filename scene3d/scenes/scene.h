#pragma once

#include "scene3d/core/object3d.h"
#include "scene3d/math/color.h"
#include "scene3d/scenes/fog.h"

#include <optional>

namespace scene3d {

// The root of what a renderer draws: fog and an optional background colour
// (drawn instead of the renderer's clear colour).
class Scene : public Object3D {
public:
    ObjectType type() const override { return ObjectType::Scene; }

    std::optional<Fog> fog;
    std::optional<Color> background;

protected:
    std::unique_ptr<Object3D> cloneSelf() const override {
        auto copy = std::make_unique<Scene>();
        copy->copyBaseFrom(*this);
        copy->fog = fog;
        copy->background = background;
        return copy;
    }
};

} // namespace scene3d
