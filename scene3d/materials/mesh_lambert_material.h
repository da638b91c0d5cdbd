/*
 * Holds the parameters of a diffuse-lit material; clone() comes from MaterialOf and copies the
 * texture pointers, not the textures.
 */
#pragma once

#include "scene3d/materials/material.h"
#include "scene3d/math/color.h"
#include "scene3d/textures/texture.h"

#include <glm/vec2.hpp>

#include <memory>

namespace scene3d {

// Matte, diffuse-only lighting.
struct MeshLambertMaterial : MaterialOf<MeshLambertMaterial> {
    MaterialType type() const override { return MaterialType::MeshLambert; }

    Color color;
    // Three floats pick the linear constructor, so no sRGB conversion takes place.
    Color emissive{0.0f, 0.0f, 0.0f};
    float emissiveIntensity = 1.0f;
    bool flatShading = false;
    std::shared_ptr<Texture> map;
    std::shared_ptr<Texture> emissiveMap;
    std::shared_ptr<Texture> alphaMap;
};

} // namespace scene3d
