/*
 * Draws one frame of the hint from back to front: guide, blurred glow, sharp stroke, soft disc,
 * hand shadow, then the hand with its ring and dot. paint() gets the pose from cueFrame() and one
 * transform from designPlacement(), and scales each alpha by the frame's opacity so the layers
 * fade together. The glow is rendered anew for each frame, whereas the shadow is kept in the
 * painter object until scale or pixel ratio changes.
 */
#include "app/ui/gesture_cue/gesture_cue_painter.h"

#include "app/ui/effects/gaussian_blur.h"
#include "app/ui/effects/soft_shapes.h"
#include "app/ui/gesture_cue/gesture_cue_geometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace velmora::gesture_cue {
namespace {

// Replaces the colour's own alpha instead of multiplying it, so a half transparent input still
// comes out at the given value.
QColor withAlpha(const QColor& color, double alpha) {
    QColor out = color;
    out.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return out;
}

QPen roundPen(const QColor& color, double width, Qt::PenJoinStyle join = Qt::MiterJoin) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(join);
    return pen;
}

QPainterPath polyline(const std::vector<QPointF>& points) {
    QPainterPath path;
    if (points.empty()) {
        return path;
    }
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        path.lineTo(points[i]);
    }
    return path;
}

// The stroke the finger has drawn so far, in design coordinates.
QPainterPath activePath(TactileGestureCueMode mode, const CueFrame& frame) {
    // Reads the field cueFrame() filled for this mode; the other one holds only its default.
    if (mode == TactileGestureCueMode::UpwardFlick) {
        QPainterPath path;
        path.moveTo(frame.activeLine.p1());
        path.lineTo(frame.activeLine.p2());
        return path;
    }
    return polyline(spinArc(frame.activeSweep));
}

QImage transparentLayer(QSize pixels, double pixelRatio) {
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, a QPainter on the layer works in logical units while the pixels stay at
    // device resolution.
    layer.setDevicePixelRatio(pixelRatio);
    // A new QImage has uninitialised pixels, so it must be cleared before anything is drawn over
    // it.
    layer.fill(Qt::transparent);
    return layer;
}

} // namespace

const QImage& GestureCuePainter::shadowSprite(double scale, double pixelRatio) {
    // The comparison is exact: any change of scale or ratio renders the sprite again, and
    // _shadowOrigin stays valid along with it.
    if (!_shadow.isNull() && _shadowScale == scale && _shadowRatio == pixelRatio) {
        return _shadow;
    }
    // The silhouette spans x -24 .. 17 and y -6 .. 56; the blur reaches 3 sigma past it.
    constexpr double kSigma = 4.0;
    const QRectF bounds =
        handSilhouette().boundingRect().adjusted(-3 * kSigma, -3 * kSigma, 3 * kSigma, 3 * kSigma);
    const QSize pixels(static_cast<int>(std::ceil(bounds.width() * scale * pixelRatio)),
                       static_cast<int>(std::ceil(bounds.height() * scale * pixelRatio)));
    _shadow = transparentLayer(pixels, pixelRatio);
    {
        // The inner scope ends this painter before the blur changes the pixels of the same image.
        QPainter p(&_shadow);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        // Moves the padded top-left corner to the layer's origin; the hand has negative
        // coordinates and would otherwise be cut off.
        p.translate(-bounds.topLeft());
        p.fillPath(handSilhouette(), Qt::black);
    }
    // The blur works on device pixels, so sigma is converted: 4 units at scale 1.25 and ratio 2
    // become 10 pixels.
    effects::gaussianBlur(_shadow, kSigma * scale * pixelRatio);
    _shadowOrigin = bounds.topLeft();
    _shadowScale = scale;
    _shadowRatio = pixelRatio;
    return _shadow;
}

void GestureCuePainter::paint(QPainter& painter, QPointF origin, QSizeF square,
                              TactileGestureCueMode mode, const QColor& color, double p,
                              double pixelRatio) {
    const DesignPlacement placement = designPlacement(square);
    // A square without a finite positive side gets scale 0, and nothing is painted.
    if (placement.scale <= 0.0) {
        return;
    }
    const double k = placement.scale;
    const CueFrame frame = cueFrame(mode, p);
    const double o = frame.opacity;
    // Points are scaled first and then moved: with k = 1.25 and both origins at zero, (80, 103)
    // lands on (100, 128.75).
    const QTransform design = QTransform::fromTranslate(origin.x() + placement.origin.x(),
                                                        origin.y() + placement.origin.y())
                                  .scale(k, k);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Guide: where the stroke goes.
    painter.setTransform(design, true);
    // The design transform scales the pen too, so a width of 2.4 is drawn as 3 logical pixels at k
    // = 1.25.
    painter.setPen(roundPen(withAlpha(Qt::white, 0.3 * o), 2.4, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    std::vector<QLineF> barbs;
    if (mode == TactileGestureCueMode::UpwardFlick) {
        painter.drawLine(kFlickStart, kFlickGuideEnd);
        barbs = flickGuideArrow();
    } else {
        painter.drawPath(polyline(spinArc(kSpinGuideSweep)));
        barbs = spinGuideArrow();
    }
    for (const QLineF& barb : barbs) {
        painter.drawLine(barb);
    }
    painter.restore();

    // Glow of the drawn stroke: rendered sharp into a layer around the square, then blurred.
    const QPainterPath active = activePath(mode, frame);
    {
        constexpr double kSigma = 5.0;
        // Room for three sigmas of blur plus half the 8 unit pen: 19 units, or 23.75 logical
        // pixels at k = 1.25. A smaller margin could cut the glow off at a visible edge.
        const double margin = (3.0 * kSigma + 4.0) * k;
        const QRectF area = QRectF(origin, square).adjusted(-margin, -margin, margin, margin);
        QImage glow =
            transparentLayer(QSize(static_cast<int>(std::ceil(area.width() * pixelRatio)),
                                   static_cast<int>(std::ceil(area.height() * pixelRatio))),
                             pixelRatio);
        QPainter layer(&glow);
        layer.setRenderHint(QPainter::Antialiasing);
        // The left factor applies first: design to painter coordinates, then the shift to the
        // layer's corner.
        layer.setTransform(design * QTransform::fromTranslate(-area.left(), -area.top()));
        // rgb() drops the alpha, so the stroke is opaque in the layer and the glow's strength
        // comes only from the opacity set when the image is drawn.
        layer.setPen(roundPen(color.rgb(), 8.0));
        layer.drawPath(active);
        // Painting has to end before the blur works on the image.
        layer.end();
        effects::gaussianBlur(glow, kSigma * k * pixelRatio);
        painter.save();
        // Multiplied with the painter's present opacity, so a fade set by the caller still
        // applies.
        painter.setOpacity(painter.opacity() * std::clamp(0.17 * o, 0.0, 1.0));
        painter.drawImage(area.topLeft(), glow);
        painter.restore();
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Passing true combines the design transform with the one the caller already set, instead of
    // replacing it.
    painter.setTransform(design, true);
    painter.setPen(roundPen(withAlpha(color, 0.62 * o), 3.2));
    painter.drawPath(active);
    painter.restore();

    // Ghost finger at F.
    const QPointF finger = design.map(frame.finger);
    // No design transform is active here, so the centre is mapped by hand and the lengths are
    // multiplied by k.
    effects::paintSoftDisc(painter, finger, 18.0 * k, 8.0 * k, color, 0.2 * o);

    // Must come before the next line, because this call is what sets _shadowOrigin.
    const QImage& shadow = shadowSprite(k, pixelRatio);
    // The sprite's corner is relative to the fingertip in design units; the extra 3 units drop the
    // shadow slightly below the hand.
    const QPointF shadowAt = finger + (_shadowOrigin + QPointF(0.0, 3.0)) * k;
    painter.save();
    painter.setOpacity(painter.opacity() * std::clamp(0.24 * o, 0.0, 1.0));
    painter.drawImage(shadowAt, shadow);
    painter.restore();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(design, true);
    // From here (0, 0) is the fingertip, so hand, ring and dot share one centre.
    painter.translate(frame.finger);
    const QPainterPath hand = handSilhouette();
    painter.fillPath(hand, withAlpha(Qt::white, 0.42 * o));
    painter.strokePath(hand, QPen(withAlpha(color, 0.78 * o), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withAlpha(Qt::white, 0.7 * o), 2.0));
    painter.drawEllipse(QPointF(0, 0), 14.0, 14.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(color, 0.82 * o));
    painter.drawEllipse(QPointF(0, 0), 4.0, 4.0);
    painter.restore();
}

} // namespace velmora::gesture_cue
