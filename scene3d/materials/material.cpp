/*
 * Gives each material its id at construction from one shared atomic counter, whether it is built
 * fresh or cloned.
 */
#include "scene3d/materials/material.h"

#include <atomic>

namespace scene3d {
namespace {
std::atomic<std::uint64_t> g_nextMaterialId{1};
}

Material::Material() : _id(g_nextMaterialId++) {}

// The members are listed by hand because a copy must take a new id; a field added to Material has
// to be added here too, or clones get its default value.
Material::Material(const Material& other)
    : name(other.name), visible(other.visible), transparent(other.transparent),
      opacity(other.opacity), blending(other.blending), alphaTest(other.alphaTest),
      depthTest(other.depthTest), depthWrite(other.depthWrite), colorWrite(other.colorWrite),
      side(other.side), shadowSide(other.shadowSide), toneMapped(other.toneMapped), fog(other.fog),
      vertexColors(other.vertexColors), polygonOffset(other.polygonOffset),
      polygonOffsetFactor(other.polygonOffsetFactor), polygonOffsetUnits(other.polygonOffsetUnits),
      _id(g_nextMaterialId++) {}

Material::~Material() = default;

} // namespace scene3d
