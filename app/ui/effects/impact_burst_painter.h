#pragma once

#include "app/ui/effects/impact_burst_geometry.h"

#include <QColor>

class QPainter;

namespace velmora::effects {

// Paints one burst frame: additive flash and rings, then shards and sparks.
void paintImpactBurst(QPainter& painter, const ImpactBurstFrame& frame, const QColor& color);

} // namespace velmora::effects
