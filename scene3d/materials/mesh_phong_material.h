/*
 * Holds the parameters of a shiny material; as in the other kinds, clone() comes from MaterialOf.
 */
#pragma once

#include "scene3d/materials/material.h"
#include "scene3d/math/color.h"
#include "scene3d/textures/texture.h"

#include <glm/vec2.hpp>

#include <memory>

namespace scene3d {

// Shiny Blinn-Phong lighting.
struct MeshPhongMaterial : MaterialOf<MeshPhongMaterial> {
    MaterialType type() const override { return MaterialType::MeshPhong; }

    Color color;
    // One unsigned value picks the sRGB constructor: 0x11 is 17 / 255 = 0.067, stored as about
    // 0.0056 linear.
    Color specular{0x111111u};
    float shininess = 30.0f;
    Color emissive{0.0f, 0.0f, 0.0f};
    float emissiveIntensity = 1.0f;
    bool flatShading = false;
    std::shared_ptr<Texture> map;
    std::shared_ptr<Texture> emissiveMap;
    std::shared_ptr<Texture> normalMap;
    glm::vec2 normalScale{1.0f};
    std::shared_ptr<Texture> alphaMap;
};

} // namespace scene3d
