#pragma once

#include "app/ui/effects/confetti_particle.h"

#include <QPointF>
#include <QSizeF>

#include <vector>

class QPainter;

namespace velmora::effects {

// Paints the burst's pieces at progress p over an area of `size`, flying from `origin`.
void paintConfetti(QPainter& painter, QSizeF size, const std::vector<ConfettiParticle>& pieces, QPointF origin,
                   double progress);

} // namespace velmora::effects
