#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <memory>

namespace velmora::effects {

// One sprite of the atlas: where it lies in texture coordinates (0 .. 1) and
// how large it is in logical pixels.
struct VortexAtlasSprite {
    QRectF uv;
    QSizeF size;
};

// The core ring's blurred stroke, across the ring (columns, x from -reach to
// +reach around the ring's middle) for stroke widths from minWidth to maxWidth
// (rows), so a ring of any radius is one textured annulus of few triangles.
struct VortexRingProfile {
    static constexpr double kBlur = 6.0;
    static constexpr double kMinWidth = 2.5; // the stroke at rest
    static constexpr double kMaxWidth = 5.5; // at full pulse and full strength
    static constexpr double kReach = kMaxWidth / 2.0 + 3.0 * kBlur;
    static constexpr int kColumns = 64;
    static constexpr int kRows = 16;
    QRectF uv; // the whole block of kColumns x kRows texels
    // The texture coordinate of offset x from the ring's middle at stroke `width`.
    QPointF at(double x, double width) const;
};

// The vortex's sprites in one white-coverage texture, so the scene graph draws
// a whole frame with one texture and tints each quad by its vertex colour:
// the 35 glyphs of the alphabet (size 26, weight 700), the pre-blurred head
// halo (a disc of radius 16 blurred by sigma 10) and the core ring's profile. Colour and level live
// in the vertices, so one atlas per pixel ratio serves every colour.
class VortexGlyphAtlas {
public:
    // Process-wide, built once per pixel ratio (kept to a hundredth).
    static std::shared_ptr<const VortexGlyphAtlas> forPixelRatio(double pixelRatio);

    explicit VortexGlyphAtlas(double pixelRatio);

    double pixelRatio() const { return _pixelRatio; }
    const QImage& image() const { return _image; }
    const VortexAtlasSprite& glyph(int index) const {
        return _glyphs.at(static_cast<std::size_t>(index));
    }
    const VortexAtlasSprite& halo() const { return _halo; }
    const VortexRingProfile& ring() const { return _ring; }

private:
    double _pixelRatio;
    QImage _image;
    std::array<VortexAtlasSprite, 35> _glyphs{};
    VortexAtlasSprite _halo;
    VortexRingProfile _ring;
};

} // namespace velmora::effects
