/*
 * Turns one frame of the vortex into triangles: an indexed list for halos, glyphs and ring, and a
 * separate strip for the vignette. buildVortexMesh empties the mesh, adds the vignette, lets
 * forEachVortexGlyph drive addQuad and closes with addRing. The helpers append to the shared
 * buffers and take their base index from the current vertex count, so each must add its vertices
 * and indices together.
 */
#include "app/ui/effects/vortex_mesh.h"

#include "app/ui/effects/vortex_glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::effects {
namespace {

std::uint8_t channel(double value) {
    // Clamping comes first because a value outside 0 to 255 would wrap in the cast. 0.5 gives
    // 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

struct Tint {
    std::uint8_t r, g, b, a;
};

// Premultiplies a straight colour with `alpha`.
Tint premultiplied(const QColor& color, double alpha) {
    return {channel(color.redF() * alpha), channel(color.greenF() * alpha),
            channel(color.blueF() * alpha), channel(alpha)};
}

void addQuad(VortexMesh& mesh, QPointF centre, double halfWidth, double halfHeight, double cosA,
             double sinA, const VortexAtlasSprite& sprite, Tint tint) {
    // Read before the vertices go in. With 8 vertices present the quad becomes 8 to 11 and its
    // indices 8, 9, 10, 8, 10, 11.
    const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    const QRectF& uv = sprite.uv;
    const double corners[4][2] = {{-halfWidth, -halfHeight},
                                  {halfWidth, -halfHeight},
                                  {halfWidth, halfHeight},
                                  {-halfWidth, halfHeight}};
    const double us[4] = {uv.left(), uv.right(), uv.right(), uv.left()};
    const double vs[4] = {uv.top(), uv.top(), uv.bottom(), uv.bottom()};
    for (int i = 0; i < 4; ++i) {
        const double x = corners[i][0];
        const double y = corners[i][1];
        // Rotates the corner about the quad's middle, then moves it to `centre`; the corner order
        // matches us and vs, so the sprite turns with the quad.
        mesh.vertices.push_back({static_cast<float>(centre.x() + x * cosA - y * sinA),
                                 static_cast<float>(centre.y() + x * sinA + y * cosA),
                                 static_cast<float>(us[i]), static_cast<float>(vs[i]), tint.r,
                                 tint.g, tint.b, tint.a});
    }
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        mesh.indices.push_back(static_cast<std::uint16_t>(base + corner));
    }
}

// The ring as one band of quads around the centre, its blurred stroke sampled
// from the atlas's profile across the band.
void addRing(VortexMesh& mesh, const VortexFrame& frame, const QColor& color,
             const VortexRingProfile& profile) {
    const VortexRing ring = vortexRing(frame.size, frame.tau, frame.strength);
    const double alpha = ring.alpha * color.alphaF();
    if (ring.radius <= 0.0 || ring.width <= 0.0 || alpha <= 0.0) {
        return;
    }
    const QPointF centre(frame.size.width() / 2.0, frame.size.height() / 2.0);
    // A small area can have a ring narrower than the blur: a longer side of 200 gives a radius of
    // 14.4 at rest, less than the reach of 20.75. The band then starts at the centre, and innerUv
    // is taken at x = -14.4 instead of the profile's edge.
    const double inner = std::max(0.0, ring.radius - VortexRingProfile::kReach);
    const double outer = ring.radius + VortexRingProfile::kReach;
    // Chords cut inside the circle; the outer edge moves out by the sagitta.
    const double outerVertex = outer / std::cos(std::numbers::pi / kVortexRoundSegments);
    const QPointF innerUv = profile.at(inner - ring.radius, ring.width);
    // outerVertex lies slightly past the reach, and at() clamps that to the edge of the profile.
    const QPointF outerUv = profile.at(outerVertex - ring.radius, ring.width);
    const Tint tint = premultiplied(color, alpha);
    const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int s = 0; s < kVortexRoundSegments; ++s) {
        const double angle = 2.0 * std::numbers::pi * s / kVortexRoundSegments;
        const double c = std::cos(angle);
        const double n = std::sin(angle);
        for (const auto& [distance, uv] :
             {std::pair{inner, innerUv}, std::pair{outerVertex, outerUv}}) {
            mesh.vertices.push_back({static_cast<float>(centre.x() + c * distance),
                                     static_cast<float>(centre.y() + n * distance),
                                     static_cast<float>(uv.x()), static_cast<float>(uv.y()), tint.r,
                                     tint.g, tint.b, tint.a});
        }
    }
    for (int s = 0; s < kVortexRoundSegments; ++s) {
        const int a = base + 2 * s;
        // The modulo joins the last segment to the first pair of vertices, so the band closes with
        // 192 vertices. Even offsets are inner vertices and odd ones outer.
        const int b = base + 2 * ((s + 1) % kVortexRoundSegments);
        for (const int index : {a, b, b + 1, a, b + 1, a + 1}) {
            mesh.indices.push_back(static_cast<std::uint16_t>(index));
        }
    }
}

// Transparent out to 0.35 V, then linear to black at 0.55 a at V, as the radial
// gradient runs. The farthest corner of the area lies within 0.71 of its longer
// side, inside V = 0.72 of it, so nothing beyond V is ever seen.
void addVignette(VortexMesh& mesh, const VortexFrame& frame) {
    const QPointF centre(frame.size.width() / 2.0, frame.size.height() / 2.0);
    const double radius = vortexRadius(frame.size);
    // Black stays 0, 0, 0 when premultiplied, so alpha alone carries the shade: full strength
    // gives 0.55 x 255 = 140.
    const std::uint8_t edge = channel(0.55 * frame.strength);
    // Runs one step past the last segment, because a strip without indices closes only by
    // repeating its first pair: 97 pairs, 194 vertices.
    for (int s = 0; s <= kVortexRoundSegments; ++s) {
        const double angle = 2.0 * std::numbers::pi * s / kVortexRoundSegments;
        const double c = std::cos(angle);
        const double n = std::sin(angle);
        mesh.shade.push_back({static_cast<float>(centre.x() + c * 0.35 * radius),
                              static_cast<float>(centre.y() + n * 0.35 * radius), 0, 0, 0, 0});
        // A chord cuts inside the circle; pushing the outer vertices out by the
        // sagitta keeps the whole area covered.
        const double outer = radius / std::cos(std::numbers::pi / kVortexRoundSegments);
        mesh.shade.push_back({static_cast<float>(centre.x() + c * outer),
                              static_cast<float>(centre.y() + n * outer), 0, 0, 0, edge});
    }
}

} // namespace

void VortexMesh::clear() {
    vertices.clear();
    indices.clear();
    shade.clear();
    glyphQuads = 0;
    haloQuads = 0;
}

// Clearing comes before the early return, so a frame that is off leaves an empty mesh and not the
// previous picture.
void buildVortexMesh(const VortexFrame& frame, const QColor& color, const VortexGlyphAtlas& atlas,
                     VortexMesh& mesh) {
    mesh.clear();
    if (frame.strength <= kVortexOffThreshold || frame.size.isEmpty()) {
        return;
    }
    addVignette(mesh, frame);
    const QRgb ink = color.rgba();
    const VortexAtlasSprite& halo = atlas.halo();
    forEachVortexGlyph(frame, [&](const VortexGlyph& glyph) {
        const double rotation = glyph.rotation();
        const double cosA = std::cos(rotation);
        const double sinA = std::sin(rotation);
        const double scale = glyph.scale();
        // A head yields two quads. At r = 1 the scale is 1.3, so the halo and the glyph both grow
        // by that factor.
        if (glyph.head) {
            // The halo takes the colour without its alpha; its strength is its opacity.
            addQuad(mesh, glyph.position, halo.size.width() / 2.0 * scale,
                    halo.size.height() / 2.0 * scale, cosA, sinA, halo,
                    premultiplied(color, 0.25 * glyph.strength));
            ++mesh.haloQuads;
        }
        // vortexGlyphInk replaces the alpha of `ink` with the level's, 0.5 for level 3, so the
        // alpha of `color` reaches the ring but not the glyphs.
        const QColor glyphInk = vortexGlyphInk(ink, glyph.head, glyph.level);
        const VortexAtlasSprite& sprite = atlas.glyph(glyph.glyph);
        addQuad(mesh, glyph.position, sprite.size.width() / 2.0 * scale,
                sprite.size.height() / 2.0 * scale, cosA, sinA, sprite,
                premultiplied(glyphInk, glyphInk.alphaF()));
        ++mesh.glyphQuads;
    });
    addRing(mesh, frame, color, atlas.ring());
}

} // namespace velmora::effects
