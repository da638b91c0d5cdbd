#pragma once

#include "scene3d/materials/material.h"
#include "scene3d/math/color.h"
#include "scene3d/textures/texture.h"

#include <glm/vec2.hpp>

#include <memory>

namespace scene3d {

// Unlit lines (always one pixel wide, as in WebGL).
struct LineBasicMaterial : MaterialOf<LineBasicMaterial> {
    MaterialType type() const override { return MaterialType::LineBasic; }

    Color color;
    float linewidth = 1.0f;
};

} // namespace scene3d
