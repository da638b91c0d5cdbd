/*
 * Draws a computed frame back to front: flash, rings, shards, sparks. The light of flash and rings
 * is added to what lies beneath, while shards and sparks cover it normally, so the composition
 * mode is switched between the two groups. The painter's state is saved around the whole and again
 * around each ring, so the caller gets its painter back unchanged.
 */
#include "app/ui/effects/impact_burst_painter.h"

#include "app/ui/effects/soft_shapes.h"

#include <QPainter>
#include <QRadialGradient>

#include <numbers>

namespace velmora::effects {
namespace {

// Replaces the colour's own alpha instead of multiplying it, so a translucent burst colour paints
// as if it were opaque.
QColor withAlpha(const QColor& color, double alpha) {
    QColor c = color;
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

void paintFlash(QPainter& painter, const ImpactBurstFrame& frame, const QColor& color) {
    const ImpactFlash& flash = frame.flash;
    QRadialGradient gradient(frame.centre, flash.radius);
    gradient.setColorAt(0.0, withAlpha(Qt::white, 0.55 * flash.strength));
    gradient.setColorAt(0.45, withAlpha(color, 0.3 * flash.strength));
    // Ends in the burst colour at alpha 0, so the rim fades out without a hard edge.
    gradient.setColorAt(1.0, withAlpha(color, 0.0));
    painter.setBrush(gradient);
    painter.drawEllipse(frame.centre, flash.radius, flash.radius);
}

} // namespace

void paintImpactBurst(QPainter& painter, const ImpactBurstFrame& frame, const QColor& color) {
    if (!frame.visible) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);

    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    if (frame.flash.visible) {
        paintFlash(painter, frame, color);
    }
    for (const ImpactRing& ring : frame.rings) {
        if (!ring.visible) {
            continue;
        }
        painter.save();
        painter.translate(frame.centre);
        // QPainter wants degrees. Points are scaled first, then rotated, then moved, so the circle
        // becomes an ellipse flattened along a tilted axis: radius 50 at squash 0.7 is 100 by 70.
        painter.rotate(frame.ringRotation * 180.0 / std::numbers::pi);
        painter.scale(1.0, frame.ringSquash);
        paintSoftRing(painter, ring.radius, ring.width, kImpactRingBlur, withAlpha(color, ring.alpha));
        painter.restore();
    }

    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int i = 0; i < frame.shardCount; ++i) {
        const ImpactShard& shard = frame.shards[static_cast<std::size_t>(i)];
        painter.setBrush(withAlpha(shard.white ? QColor(Qt::white) : color, shard.alpha));
        const QPointF corners[3] = {shard.tip, shard.left, shard.right};
        painter.drawPolygon(corners, 3);
    }
    for (int i = 0; i < frame.sparkCount; ++i) {
        const ImpactSpark& spark = frame.sparks[static_cast<std::size_t>(i)];
        paintSoftDisc(painter, spark.centre, spark.radius, kImpactSparkBlur, color, spark.alpha);
    }
    painter.restore();
}

} // namespace velmora::effects
