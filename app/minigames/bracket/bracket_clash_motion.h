#pragma once

#include <cmath>
#include <numbers>

namespace velmora {

// The lunge, jitter and rock of a battle card while Fate decides: `v` runs
// 0..1 over the wait, `direction` is -1 for the left card and +1 for the right.
struct BracketClashMotion {
    // Sideways offset in logical pixels (nothing vertically).
    static double offsetX(double v, int direction) {
        const double pi = std::numbers::pi;
        return -direction * std::sin(pi * v) * 20.0 + std::sin(10.0 * pi * v) * (1.0 - v) * 5.0;
    }
    // Rotation about the card's centre, in radians.
    static double rotation(double v, int direction) {
        return direction * std::sin(8.0 * std::numbers::pi * v) * 0.035;
    }
};

} // namespace velmora
