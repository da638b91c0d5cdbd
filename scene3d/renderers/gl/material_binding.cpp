/*
 * Turns a material into GL terms in two stages. describeMaterial fills the ProgramParameters by
 * which a program is chosen, and applyMaterial then writes the uniforms and hands the textures to
 * a callback for binding. Both switch on the material's type tag and downcast to the class that
 * belongs to it, so a new material type needs a case in each. imageLightPerVertex answers one
 * separate question, whether image light may be computed in the vertex stage.
 */
#include "scene3d/renderers/gl/material_binding.h"

#include "scene3d/core/buffer_geometry.h"
#include "scene3d/materials/line_basic_material.h"
#include "scene3d/materials/mesh_basic_material.h"
#include "scene3d/materials/mesh_lambert_material.h"
#include "scene3d/materials/mesh_phong_material.h"
#include "scene3d/materials/mesh_standard_material.h"
#include "scene3d/materials/points_material.h"

#include <algorithm>

namespace scene3d::gl {
namespace {

// The cast is unchecked: call it only after type() has matched T, as the switches here do, since a
// wrong T is undefined behaviour.
template <class T> const T& as(const Material& m) {
    return static_cast<const T&>(m);
}

} // namespace

// Writes only the fields the material's type has and leaves the others as they came in. Pass
// parameters with default values: an aoMap flag left over from a standard material would survive a
// call for a basic one.
void describeMaterial(const Material& material, const BufferGeometry& geometry,
                      ProgramParameters& p) {
    switch (material.type()) {
    case MaterialType::MeshBasic:
        p.kind = ProgramParameters::Kind::Basic;
        break;
    case MaterialType::MeshLambert:
        p.kind = ProgramParameters::Kind::Lambert;
        break;
    case MaterialType::MeshPhong:
        p.kind = ProgramParameters::Kind::Phong;
        break;
    case MaterialType::MeshStandard:
        p.kind = ProgramParameters::Kind::Standard;
        break;
    case MaterialType::Points:
        p.kind = ProgramParameters::Kind::Points;
        break;
    case MaterialType::LineBasic:
        p.kind = ProgramParameters::Kind::Line;
        break;
    }
    switch (material.type()) {
    case MaterialType::MeshBasic: {
        const auto& m = as<MeshBasicMaterial>(material);
        // Only the presence of a map counts here, so exchanging one texture for another gives the
        // same parameters.
        p.map = m.map != nullptr;
        p.alphaMap = m.alphaMap != nullptr;
        break;
    }
    case MaterialType::MeshLambert: {
        const auto& m = as<MeshLambertMaterial>(material);
        p.map = m.map != nullptr;
        p.alphaMap = m.alphaMap != nullptr;
        p.emissiveMap = m.emissiveMap != nullptr;
        p.flatShading = m.flatShading;
        break;
    }
    case MaterialType::MeshPhong: {
        const auto& m = as<MeshPhongMaterial>(material);
        p.map = m.map != nullptr;
        p.alphaMap = m.alphaMap != nullptr;
        p.emissiveMap = m.emissiveMap != nullptr;
        p.normalMap = m.normalMap != nullptr;
        p.flatShading = m.flatShading;
        break;
    }
    case MaterialType::MeshStandard: {
        const auto& m = as<MeshStandardMaterial>(material);
        p.map = m.map != nullptr;
        p.alphaMap = m.alphaMap != nullptr;
        p.emissiveMap = m.emissiveMap != nullptr;
        p.normalMap = m.normalMap != nullptr;
        p.metalnessRoughnessMap = m.metalnessRoughnessMap != nullptr;
        p.aoMap = m.aoMap != nullptr;
        p.flatShading = m.flatShading;
        break;
    }
    case MaterialType::Points: {
        const auto& m = as<PointsMaterial>(material);
        p.map = m.map != nullptr;
        p.sizeAttenuation = m.sizeAttenuation;
        break;
    }
    case MaterialType::LineBasic:
        break;
    }
    // The material may ask for colours that the geometry lacks, so both must agree before the
    // shader declares the attribute.
    if (material.vertexColors && geometry.hasAttribute("color")) {
        p.vertexColors = geometry.attribute("color")->itemSize;
    }
    p.doubleSided = material.side == Side::Double;
    p.backSided = material.side == Side::Back;
    // A threshold of 0 could discard nothing, so the test is then left out of the shader. The
    // threshold itself travels as a uniform.
    p.alphaTest = material.alphaTest > 0.0f;
    p.opaque = !material.transparent && material.blending == Blending::Normal;
}

bool imageLightPerVertex(const Material& material) {
    if (material.type() != MaterialType::MeshStandard) {
        return false;
    }
    const auto& m = as<MeshStandardMaterial>(material);
    // Each excluded feature changes the normal, roughness or metalness per fragment, which a value
    // interpolated from the vertices cannot follow. A colour map is no obstacle, because the
    // fragment stage still multiplies the diffuse part by its own colour. Both limits are
    // inclusive: roughness 0.7 with metalness 0.1 qualifies.
    return !m.normalMap && !m.metalnessRoughnessMap && !m.flatShading && m.side != Side::Double &&
           m.roughness >= kPerVertexImageLightRoughness &&
           m.metalness <= kPerVertexImageLightMetalness;
}

void applyMaterial(Program& p, const Material& material, float pixelRatio, const BindMap& bindMap) {
    p.set("opacity", material.opacity);
    p.set("alphaTest", material.alphaTest);
    // The shader has a single uvTransform for all maps, so one texture supplies it. The pointer is
    // borrowed from the material and used only within this call.
    const Texture* uvSource = nullptr;
    auto color = [&p](const Color& c) { p.set("diffuse", c.vec()); };
    switch (material.type()) {
    case MaterialType::MeshBasic: {
        const auto& m = as<MeshBasicMaterial>(material);
        color(m.color);
        // Maps that are not set are passed on as null pointers, so the callback must accept them.
        bindMap(0, m.map);
        bindMap(1, m.alphaMap);
        uvSource = m.map ? m.map.get() : m.alphaMap.get();
        break;
    }
    case MaterialType::MeshLambert: {
        const auto& m = as<MeshLambertMaterial>(material);
        color(m.color);
        p.set("emissive", m.emissive.vec() * m.emissiveIntensity);
        bindMap(0, m.map);
        bindMap(1, m.alphaMap);
        bindMap(2, m.emissiveMap);
        uvSource = m.map ? m.map.get() : m.emissiveMap.get();
        break;
    }
    case MaterialType::MeshPhong: {
        const auto& m = as<MeshPhongMaterial>(material);
        color(m.color);
        p.set("emissive", m.emissive.vec() * m.emissiveIntensity);
        p.set("specular", m.specular.vec());
        // GLSL leaves pow(0, 0) undefined, and the highlight's base is 0 where normal and half
        // vector are perpendicular. The small floor keeps the exponent positive.
        p.set("shininess", std::max(m.shininess, 1e-4f));
        p.set("normalScale", m.normalScale);
        bindMap(0, m.map);
        bindMap(1, m.alphaMap);
        bindMap(2, m.emissiveMap);
        bindMap(3, m.normalMap);
        uvSource = m.map ? m.map.get() : m.normalMap.get();
        break;
    }
    case MaterialType::MeshStandard: {
        const auto& m = as<MeshStandardMaterial>(material);
        color(m.color);
        p.set("emissive", m.emissive.vec() * m.emissiveIntensity);
        p.set("roughness", m.roughness);
        p.set("metalness", m.metalness);
        p.set("normalScale", m.normalScale);
        p.set("aoMapIntensity", m.aoMapIntensity);
        bindMap(0, m.map);
        bindMap(1, m.alphaMap);
        bindMap(2, m.emissiveMap);
        bindMap(3, m.normalMap);
        bindMap(4, m.metalnessRoughnessMap);
        bindMap(5, m.aoMap);
        // The colour map decides first, then the normal map, then the metalness-roughness map. If
        // all three are null the transform stays the identity.
        uvSource =
            m.map ? m.map.get() : (m.normalMap ? m.normalMap.get() : m.metalnessRoughnessMap.get());
        break;
    }
    case MaterialType::Points: {
        const auto& m = as<PointsMaterial>(material);
        color(m.color);
        // gl_PointSize counts framebuffer pixels: size 2 at a pixel ratio of 1.5 gives 3.
        p.set("pointSize", m.size * pixelRatio);
        bindMap(0, m.map);
        uvSource = m.map.get();
        break;
    }
    case MaterialType::LineBasic:
        color(as<LineBasicMaterial>(material).color);
        break;
    }
    glm::mat3 uvTransform(1.0f);
    if (uvSource != nullptr) {
        // glm indexes columns first, so [2] is the translation column. With repeat 2 and offset
        // 0.25, u = 0.5 becomes 0.5 * 2 + 0.25 = 1.25.
        uvTransform[0][0] = uvSource->repeat.x;
        uvTransform[1][1] = uvSource->repeat.y;
        uvTransform[2][0] = uvSource->offset.x;
        uvTransform[2][1] = uvSource->offset.y;
    }
    // Set even when it is the identity, because a uniform keeps its value in the program and the
    // previous material's transform would otherwise remain.
    p.set("uvTransform", uvTransform);
}

} // namespace scene3d::gl
