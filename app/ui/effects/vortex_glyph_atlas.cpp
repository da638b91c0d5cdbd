/*
 * Rasterises the 35 glyphs in white, one blurred disc and a table of blurred stroke profiles, and
 * packs them into a single premultiplied image addressed by texture coordinates. forPixelRatio
 * hands out shared atlases from a locked map and runs the constructor on a miss. The constructor
 * places the sprites first, sizes the image from the packer, then copies them in, so the order of
 * the sprite list ties glyph numbers to places.
 */
#include "app/ui/effects/vortex_glyph_atlas.h"

#include "app/ui/effects/soft_shapes.h"
#include "app/ui/effects/vortex_geometry.h"
#include "app/ui/effects/vortex_glyph_cache.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::effects {
namespace {

constexpr double kHaloRadius = 16.0;
constexpr double kHaloBlur = 10.0;
// Transparent texels around every sprite, so linear filtering never samples a neighbour.
constexpr int kPadding = 2;
constexpr int kAtlasWidth = 512;

// Places sprites on shelves left to right, top to bottom.
class ShelfPacker {
public:
    explicit ShelfPacker(int width) : _width(width) {}

    // Returns the top-left texel of the sprite itself, inside its padding. A 28 x 26 sprite takes
    // 32 x 30, so sixteen fill a shelf of 512 exactly and the seventeenth starts the next one at y
    // = 30. The test for _x > 0 keeps an oversized sprite from opening an empty shelf; width()
    // then grows to hold it.
    QPoint place(QSize size) {
        const int w = size.width() + 2 * kPadding;
        const int h = size.height() + 2 * kPadding;
        if (_x + w > _width && _x > 0) {
            _y += _shelf;
            _x = 0;
            _shelf = 0;
        }
        const QPoint at(_x + kPadding, _y + kPadding);
        _x += w;
        _shelf = std::max(_shelf, h);
        _widest = std::max(_widest, _x);
        return at;
    }
    int width() const { return std::max(_width, _widest); }
    int height() const { return _y + _shelf; }

private:
    int _width;
    int _x = 0;
    int _y = 0;
    int _shelf = 0;
    int _widest = 0;
};

QImage ringProfileImage() {
    using P = VortexRingProfile;
    QImage image(P::kColumns, P::kRows, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < P::kRows; ++row) {
        // Rows step the stroke width by 0.2, from 2.5 in row 0 to 5.5 in row 15.
        const double width = P::kMinWidth + (P::kMaxWidth - P::kMinWidth) * row / (P::kRows - 1);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < P::kColumns; ++column) {
            // Sampled at texel centres: column 0 stands for x = -20.43 and column 63 for +20.43,
            // with a reach of 20.75.
            const double x = -P::kReach + 2.0 * P::kReach * (column + 0.5) / P::kColumns;
            const int alpha =
                static_cast<int>(std::lround(255.0 * blurredStrokeProfile(x, width, P::kBlur)));
            line[column] = qRgba(alpha, alpha, alpha, alpha);
        }
    }
    return image;
}

} // namespace

QPointF VortexRingProfile::at(double x, double width) const {
    // Texel centres hold the samples, so a coordinate runs from the first
    // centre to the last; linear filtering blends neighbouring widths.
    const double column = std::clamp((x + kReach) / (2.0 * kReach), 0.0, 1.0) * kColumns;
    // The half texel lands on row centres: width 4.0 gives 8.0, midway between row 7 (3.9) and row
    // 8 (4.1).
    const double row =
        std::clamp((width - kMinWidth) / (kMaxWidth - kMinWidth), 0.0, 1.0) * (kRows - 1) + 0.5;
    return {uv.x() + uv.width() * column / kColumns, uv.y() + uv.height() * row / kRows};
}

std::shared_ptr<const VortexGlyphAtlas> VortexGlyphAtlas::forPixelRatio(double pixelRatio) {
    static QMutex mutex;
    static QHash<int, std::shared_ptr<const VortexGlyphAtlas>> atlases;
    // A ratio of 1.333 becomes key 133 and is built at 1.33; the lower bound keeps the ratio above
    // zero.
    const int key = std::max(1, static_cast<int>(std::lround(pixelRatio * 100.0)));
    // Held through the build, so threads asking for the same ratio at once get one atlas. The map
    // keeps its reference, so an atlas outlives its users.
    QMutexLocker lock(&mutex);
    auto& atlas = atlases[key];
    if (!atlas) {
        atlas = std::make_shared<const VortexGlyphAtlas>(key / 100.0);
    }
    return atlas;
}

VortexGlyphAtlas::VortexGlyphAtlas(double pixelRatio) : _pixelRatio(pixelRatio) {
    std::vector<QImage> sprites;
    sprites.reserve(kVortexAlphabet.size() + 1);
    for (int i = 0; i < static_cast<int>(kVortexAlphabet.size()); ++i) {
        sprites.push_back(layOutVortexGlyph(i, Qt::white, pixelRatio));
    }
    sprites.push_back(softDiscSprite(kHaloRadius, kHaloBlur, 0xFFFFFFFFU, pixelRatio));

    ShelfPacker packer(kAtlasWidth);
    std::vector<QPoint> places;
    places.reserve(sprites.size() + 1);
    for (const QImage& sprite : sprites) {
        places.push_back(packer.place(sprite.size()));
    }
    const QImage profile = ringProfileImage();
    const QPoint profileAt = packer.place(profile.size());

    _image = QImage(packer.width(), packer.height(), QImage::Format_ARGB32_Premultiplied);
    _image.fill(Qt::transparent);
    QPainter painter(&_image);
    // Source mode copies texels, alpha included, instead of blending them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QSizeF texels(_image.size());
    const auto describe = [&](const QImage& sprite, QPoint at) {
        painter.drawImage(at, sprite);
        return VortexAtlasSprite{QRectF(at.x() / texels.width(), at.y() / texels.height(),
                                        sprite.width() / texels.width(),
                                        sprite.height() / texels.height()),
                                 QSizeF(sprite.width() / pixelRatio, sprite.height() / pixelRatio)};
    };
    for (std::size_t i = 0; i < _glyphs.size(); ++i) {
        QImage sprite = sprites[i];
        // With its own ratio left on, a sprite at 2.0 would be drawn at half its texel size and no
        // longer fill its uv rectangle.
        sprite.setDevicePixelRatio(1.0);
        _glyphs[i] = describe(sprite, places[i]);
    }
    QImage halo = sprites.back();
    halo.setDevicePixelRatio(1.0);
    _halo = describe(halo, places[_glyphs.size()]);
    _ring.uv = describe(profile, profileAt).uv;
    painter.end();
}

} // namespace velmora::effects
