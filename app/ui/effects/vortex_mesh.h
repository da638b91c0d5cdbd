#pragma once

#include "app/ui/effects/vortex_geometry.h"

#include <QColor>

#include <cstdint>
#include <vector>

namespace velmora::effects {

class VortexGlyphAtlas;

// One vertex of the additive layer: logical position, atlas coordinate and a
// premultiplied tint (8 bits a channel), the layout the sprite material reads.
struct VortexVertex {
    float x = 0.0F;
    float y = 0.0F;
    float u = 0.0F;
    float v = 0.0F;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const VortexVertex&) const = default;
};
static_assert(sizeof(VortexVertex) == 20);

// One vertex of the vignette: logical position and premultiplied black.
struct VortexShadeVertex {
    float x = 0.0F;
    float y = 0.0F;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const VortexShadeVertex&) const = default;
};
static_assert(sizeof(VortexShadeVertex) == 12);

// The triangles of one frame: at most 34 streams of 12 glyphs plus 34 halos
// and the ring, so 16-bit indices always suffice. The buffers keep their capacity, so a mesh that
// lives with its node allocates nothing once the vortex has run a while.
struct VortexMesh {
    // Glyphs, head halos and the core ring, added onto what lies below.
    std::vector<VortexVertex> vertices;
    std::vector<std::uint16_t> indices;
    // The vignette: a strip drawn over what lies below.
    std::vector<VortexShadeVertex> shade;
    // Counts for tests and the bench.
    int glyphQuads = 0;
    int haloQuads = 0;
    void clear();
};

// Angular segments of the vignette and the core ring.
inline constexpr int kVortexRoundSegments = 96;

// Builds `mesh` for `frame` in `color` from the atlas's sprites: every glyph
// of forEachVortexGlyph as a rotated, scaled quad, a halo quad under every
// head, and the ring as one band textured with the blurred stroke's profile. Nothing for a frame
// that draws nothing.
void buildVortexMesh(const VortexFrame& frame, const QColor& color, const VortexGlyphAtlas& atlas,
                     VortexMesh& mesh);

} // namespace velmora::effects
