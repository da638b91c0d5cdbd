#pragma once

#include "app/ui/gesture_cue/tactile_gesture_cue_mode.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace velmora::gesture_cue {

// Paints the ghost finger hint of `mode` at loop value `p` onto a square of
// `square` logical pixels whose top-left is `origin` in the painter's space.
// Blurred parts are rendered into layers at `pixelRatio`.
class GestureCuePainter {
public:
    void paint(QPainter& painter, QPointF origin, QSizeF square, TactileGestureCueMode mode,
               const QColor& color, double p, double pixelRatio);

private:
    // The blurred hand shadow only moves with the finger, so it is rendered once per scale.
    const QImage& shadowSprite(double scale, double pixelRatio);

    QImage _shadow;
    // Top-left of the sprite in hand coordinates.
    QPointF _shadowOrigin;
    double _shadowScale = 0.0;
    double _shadowRatio = 0.0;
};

} // namespace velmora::gesture_cue
