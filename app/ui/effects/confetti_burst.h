#pragma once

#include "app/ui/effects/confetti_particle.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <vector>

namespace velmora::effects {

inline constexpr QRgb kConfettiGold = 0xFFFFD469;

// Generator seed of the burst fired by trigger n; 64-bit so no trigger overflows.
inline std::int64_t confettiSeed(std::int64_t trigger) { return trigger * 31 + 7; }

// `colors` followed by white and warm gold.
QList<QColor> confettiPalette(const QList<QColor>& colors);

std::vector<ConfettiParticle> makeConfettiBurst(std::int64_t trigger, const QList<QColor>& colors,
                                                int particleCount);

// Fast fade-in over the first 6 %, fade-out over the last 30 %.
double confettiFade(double progress);
// How far the pieces have flown: 0.85 of the shorter side at the end.
double confettiReach(QSizeF size, double progress);

struct ConfettiPose {
    QPointF position;
    double rotation = 0.0; // radians
    double alpha = 0.0;
    double squash = 1.0; // strips squash vertically, discs horizontally
    bool visible = false;
};

ConfettiPose confettiPose(const ConfettiParticle& piece, QPointF origin, double reach, double fade,
                          double progress);

} // namespace velmora::effects
