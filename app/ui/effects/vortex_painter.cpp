/*
 * Draws the vortex with QPainter: a radial gradient for the vignette, then cached glyph sprites,
 * soft discs under the heads and one soft ring, added onto the picture. paintVortex runs both
 * steps in order; each can also be called alone and checks for an idle or empty frame itself.
 * Coordinates start at the painter's current origin.
 */
#include "app/ui/effects/vortex_painter.h"

#include "app/ui/effects/soft_shapes.h"
#include "app/ui/effects/vortex_glyph_cache.h"

#include <QPainter>
#include <QRadialGradient>

#include <numbers>

namespace velmora::effects {
namespace {

constexpr double kHaloRadius = 16.0;
constexpr double kHaloBlur = 10.0;
constexpr double kRingBlur = 6.0;

} // namespace

void paintVortexVignette(QPainter& painter, const VortexFrame& frame) {
    if (frame.strength <= kVortexOffThreshold || frame.size.isEmpty()) {
        return;
    }
    const QPointF centre(frame.size.width() / 2.0, frame.size.height() / 2.0);
    QRadialGradient gradient(centre, vortexRadius(frame.size));
    gradient.setColorAt(0.0, QColor(0, 0, 0, 0));
    // Two transparent stops keep the middle clear. For a 1000 x 600 area at full strength the
    // shade starts at 252, and the corners, 583 from the centre, reach an alpha of about 0.39.
    gradient.setColorAt(0.35, QColor(0, 0, 0, 0));
    gradient.setColorAt(1.0, QColor::fromRgbF(0.0F, 0.0F, 0.0F, static_cast<float>(0.55 * frame.strength)));
    painter.fillRect(QRectF(QPointF(0.0, 0.0), frame.size), gradient);
}

void paintVortex(QPainter& painter, const VortexFrame& frame, const QColor& color) {
    // Comes first, since a vignette painted afterwards would darken the glyphs.
    paintVortexVignette(painter, frame);
    paintVortexGlyphs(painter, frame, color);
}

void paintVortexGlyphs(QPainter& painter, const VortexFrame& frame, const QColor& color) {
    if (frame.strength <= kVortexOffThreshold || frame.size.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Plus sums the colours, so overlapping glyphs and halos brighten each other.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    const double ratio = painter.device()->devicePixelRatioF();
    const QRgb ink = color.rgba();
    VortexGlyphCache& glyphs = VortexGlyphCache::instance();
    forEachVortexGlyph(frame, [&](const VortexGlyph& glyph) {
        painter.save();
        // The order matters: moving first makes the rotation and scale act around the glyph's own
        // middle, which is why the disc and sprite are centred on the origin. QPainter turns in
        // degrees, hence the conversion.
        painter.translate(glyph.position);
        painter.rotate(glyph.rotation() * 180.0 / std::numbers::pi);
        const double scale = glyph.scale();
        painter.scale(scale, scale);
        if (glyph.head) {
            paintSoftDisc(painter, QPointF(0.0, 0.0), kHaloRadius, kHaloBlur, color, 0.25 * glyph.strength);
        }
        // The level's alpha is already in the sprite, so no opacity is set here.
        const QImage sprite = glyphs.sprite(glyph.glyph, glyph.level, glyph.head, ink, ratio);
        const QSizeF logical = sprite.deviceIndependentSize();
        painter.drawImage(QRectF(QPointF(-logical.width() / 2.0, -logical.height() / 2.0), logical), sprite);
        painter.restore();
    });

    const VortexRing ring = vortexRing(frame.size, frame.tau, frame.strength);
    QColor ringColor = color;
    ringColor.setAlphaF(static_cast<float>(ring.alpha * color.alphaF()));
    // The restore at the end of each glyph has brought back the outer transform, so this moves
    // from the area's corner to its centre.
    painter.translate(frame.size.width() / 2.0, frame.size.height() / 2.0);
    paintSoftRing(painter, ring.radius, ring.width, kRingBlur, ringColor);
    painter.restore();
}

} // namespace velmora::effects
