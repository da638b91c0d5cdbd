#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

class QPainter;

namespace velmora::effects {

// A disc of `radius` in `color` (opaque) softened by a Gaussian of `sigma`,
// both in logical pixels, rendered at `pixelRatio`. Cached process-wide:
// radii are kept to a quarter pixel so continuous radii share sprites.
QImage softDiscSprite(double radius, double sigma, QRgb color, double pixelRatio);

// Draws the soft disc centred on `centre` with `opacity`.
void paintSoftDisc(QPainter& painter, QPointF centre, double radius, double sigma, const QColor& color,
                   double opacity);

// Draws the outline of a circle of `radius` centred on the origin, `width` wide,
// blurred by `sigma`: a radial gradient that follows the exact profile of a
// Gaussian-blurred straight stroke, which a ring of this size matches closely.
void paintSoftRing(QPainter& painter, double radius, double width, double sigma, const QColor& color);

// Profile of a stroke of `width` blurred by `sigma` at signed distance `x` from its middle.
double blurredStrokeProfile(double x, double width, double sigma);

} // namespace velmora::effects
