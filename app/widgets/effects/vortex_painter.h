#pragma once

#include "app/widgets/effects/vortex_geometry.h"

#include <QColor>

class QPainter;

namespace velmora::effects {

// Paints one vortex frame over the painter's logical area of frame.size:
// vignette, then glyphs, head halos and the core ring added onto it.
void paintVortex(QPainter& painter, const VortexFrame& frame, const QColor& color);

// The two layers on their own. The vignette is smooth, so the overlay paints
// it into a small texture of its own that the GPU scales up.
void paintVortexVignette(QPainter& painter, const VortexFrame& frame);
void paintVortexGlyphs(QPainter& painter, const VortexFrame& frame, const QColor& color);

} // namespace velmora::effects
