#pragma once

#include "scene3d/materials/material.h"
#include "scene3d/math/color.h"
#include "scene3d/textures/texture.h"

#include <glm/vec2.hpp>

#include <memory>

namespace scene3d {

// Square points of `size` pixels, shrinking with distance when sizeAttenuation is on.
struct PointsMaterial : MaterialOf<PointsMaterial> {
    MaterialType type() const override { return MaterialType::Points; }

    Color color;
    float size = 1.0f;
    bool sizeAttenuation = true;
    std::shared_ptr<Texture> map;
};

} // namespace scene3d
