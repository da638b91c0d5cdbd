/*
 * Draws one frame of a confetti burst. paintConfetti computes fade and reach once for the frame,
 * asks confettiPose for each piece's place and look, and passes the visible ones to paintPiece,
 * which draws around a local origin. The nested save and restore pairs keep each piece's transform
 * from the next piece, and the hints and pen from the caller.
 */
#include "app/ui/effects/confetti_painter.h"

#include "app/ui/effects/confetti_burst.h"
#include "app/ui/effects/soft_shapes.h"

#include <QPainter>

#include <numbers>

namespace velmora::effects {
namespace {

constexpr double kGlowBlur = 4.0;

void paintPiece(QPainter& painter, const ConfettiParticle& piece, const ConfettiPose& pose) {
    const double s = piece.size;
    QColor fill = piece.color;
    fill.setAlphaF(static_cast<float>(pose.alpha));
    painter.save();
    // Translate, rotate, then scale: the squash acts along the piece's own axes, and the piece
    // turns about its centre.
    painter.translate(pose.position);
    painter.rotate(pose.rotation * 180.0 / std::numbers::pi);
    painter.setBrush(fill);
    switch (piece.shape) {
    case ConfettiShape::Strip:
        painter.scale(1.0, pose.squash);
        // Size 10 gives a strip 8 wide and 17 tall before the squash.
        painter.drawRoundedRect(QRectF(-0.4 * s, -0.85 * s, 0.8 * s, 1.7 * s), 1.6, 1.6);
        break;
    case ConfettiShape::Disc:
        painter.scale(pose.squash, 1.0);
        painter.drawEllipse(QPointF(0.0, 0.0), 0.5 * s, 0.5 * s);
        break;
    case ConfettiShape::Triangle: {
        const QPointF corners[3] = {{0.0, -0.55 * s}, {0.55 * s, 0.55 * s}, {-0.55 * s, 0.55 * s}};
        painter.drawPolygon(corners, 3);
        break;
    }
    case ConfettiShape::Glow:
        // The soft disc gets the piece's base colour and its own opacity, 0.7 of the pose's alpha,
        // instead of the fill set above.
        paintSoftDisc(painter, QPointF(0.0, 0.0), 0.55 * s, kGlowBlur, piece.color, 0.7 * pose.alpha);
        break;
    }
    painter.restore();
}

} // namespace

void paintConfetti(QPainter& painter, QSizeF size, const std::vector<ConfettiParticle>& pieces, QPointF origin,
                   double p) {
    // The fade is 0 at both ends of the progress, so nothing would show there anyway.
    if (p <= 0.0 || p >= 1.0 || pieces.empty() || size.isEmpty()) {
        return;
    }
    const double fade = confettiFade(p);
    const double reach = confettiReach(size, p);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    for (const ConfettiParticle& piece : pieces) {
        const ConfettiPose pose = confettiPose(piece, origin, reach, fade, p);
        if (pose.visible) {
            paintPiece(painter, piece, pose);
        }
    }
    painter.restore();
}

} // namespace velmora::effects
