#pragma once

#include "app/ui/effects/vortex_geometry.h"

#include <QColor>

class QPainter;

namespace velmora::effects {

// Paints one vortex frame over the painter's logical area of frame.size:
// vignette, then glyphs, head halos and the core ring added onto it. This is
// the overlay's picture on the software backend and the reference its
// scene-graph geometry is checked against.
void paintVortex(QPainter& painter, const VortexFrame& frame, const QColor& color);

// The two layers on their own.
void paintVortexVignette(QPainter& painter, const VortexFrame& frame);
void paintVortexGlyphs(QPainter& painter, const VortexFrame& frame, const QColor& color);

} // namespace velmora::effects
