#pragma once

#include "scene3d/renderers/gl/gl_program.h"

#include <functional>
#include <memory>

namespace scene3d {
class BufferGeometry;
struct Material;
class Texture;
} // namespace scene3d

namespace scene3d::gl {

// What a material decides of its program: kind, maps, shading, sides, alpha.
void describeMaterial(const Material& material, const BufferGeometry& geometry,
                      ProgramParameters& p);

// Rough dielectrics without maps that vary the surface get their image-based
// light per vertex: their reflection of the environment is nearly as blurred
// as its irradiance, and at 4 % of the light the difference stays within 3
// of 255 levels even in a harsh environment (see the GL test).
constexpr float kPerVertexImageLightRoughness = 0.7f;
constexpr float kPerVertexImageLightMetalness = 0.1f;
bool imageLightPerVertex(const Material& material);

using BindMap = std::function<void(int unit, const std::shared_ptr<Texture>& texture)>;

// Sets the material's uniforms on `p` and binds its maps to their fixed units
// (colour 0, alpha 1, emissive 2, normal 3, metal-rough 4, occlusion 5).
void applyMaterial(Program& p, const Material& material, float pixelRatio, const BindMap& bindMap);

} // namespace scene3d::gl
