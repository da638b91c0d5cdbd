#pragma once

#include "scene3d/materials/material.h"
#include "scene3d/math/color.h"
#include "scene3d/textures/texture.h"

#include <glm/vec2.hpp>

#include <memory>

namespace scene3d {

// Unlit: colour times map and vertex colours.
struct MeshBasicMaterial : MaterialOf<MeshBasicMaterial> {
    MaterialType type() const override { return MaterialType::MeshBasic; }

    Color color;
    std::shared_ptr<Texture> map;
    std::shared_ptr<Texture> alphaMap;
};

} // namespace scene3d
