#pragma once

#include "app/ui/effects/effect_curves.h"

namespace velmora::effects {

// What a breathing glow shows at clock value c (0 .. 1, before easing).
struct PulseGlowFrame {
    double scale = 1.0;
    double glowAlpha = 0.0;
    double blur = 0.0;
    double spread = 0.0;
};

inline PulseGlowFrame pulseGlowFrame(double minScale, double maxScale, double clock) {
    const double t = easeInOut(clock);
    return {minScale + (maxScale - minScale) * t, 0.16 + 0.25 * t, 14.0 + 20.0 * t, 1.0 + 5.0 * t};
}

} // namespace velmora::effects
