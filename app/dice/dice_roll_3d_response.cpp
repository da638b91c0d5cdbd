/*
 * Reduces pointer measurements to a unit direction and an energy, falling back to fixed values
 * when the input is too small or not finite.
 */
#include "app/dice/dice_roll_3d_response.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Rises from 0 to 1 with flat ends; edge0 must differ from edge1.
double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

bool isFinite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

QPointF DiceRoll3dResponse::tossDirection(QPointF releaseOffset, QPointF fallback) {
    if (isFinite(releaseOffset)) {
        const double length = std::hypot(releaseOffset.x(), releaseOffset.y());
        // Finite coordinates can still overflow to an infinite length, hence the second check.
        if (std::isfinite(length) && length >= 1.0) {
            return releaseOffset / length;
        }
    }
    if (isFinite(fallback)) {
        const double squared = fallback.x() * fallback.x() + fallback.y() * fallback.y();
        if (std::isfinite(squared) && squared > 0.001) {
            return fallback / std::sqrt(squared);
        }
    }
    return {0.0, -1.0};
}

double DiceRoll3dResponse::energyFromToss(double rate, double dragFraction) {
    if (!std::isfinite(rate) || !std::isfinite(dragFraction)) {
        return minEnergy;
    }
    const double a = smoothstep(0.1, 1.35, rate);
    const double b = smoothstep(0.05, 0.48, dragFraction);
    // The exponent below 1 lifts weak tosses: a drag fraction of 0.265 with a slow rate gives 0.5,
    // then about 0.67, and an energy near 0.73.
    return std::clamp(minEnergy + 0.82 * std::pow(std::max(a, b), 0.58), minEnergy, 1.0);
}

} // namespace velmora
