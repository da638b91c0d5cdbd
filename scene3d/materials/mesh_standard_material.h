#pragma once

#include "scene3d/materials/material.h"
#include "scene3d/math/color.h"
#include "scene3d/textures/texture.h"

#include <glm/vec2.hpp>

#include <memory>

namespace scene3d {

// Metal-rough physically based lighting (GGX specular, Lambert diffuse).
struct MeshStandardMaterial : MaterialOf<MeshStandardMaterial> {
    MaterialType type() const override { return MaterialType::MeshStandard; }

    Color color;
    float roughness = 1.0f;
    float metalness = 0.0f;
    Color emissive{0.0f, 0.0f, 0.0f};
    float emissiveIntensity = 1.0f;
    bool flatShading = false;
    std::shared_ptr<Texture> map;
    std::shared_ptr<Texture> normalMap;
    glm::vec2 normalScale{1.0f};
    std::shared_ptr<Texture> emissiveMap;
    // Green channel roughness, blue channel metalness (glTF layout).
    std::shared_ptr<Texture> metalnessRoughnessMap;
    // Red channel ambient occlusion.
    std::shared_ptr<Texture> aoMap;
    float aoMapIntensity = 1.0f;
    std::shared_ptr<Texture> alphaMap;
    // Image-based light: a prefiltered map (PMREMGenerator) or an
    // equirectangular image; the scene's environment when null.
    std::shared_ptr<Texture> envMap;
    float envMapIntensity = 1.0f;
};

} // namespace scene3d
