/*
 * Turns a stroke and a seed into launch numbers: inputs are clamped first, then a tap gets a small
 * hop and other strokes a launch that grows with strength.
 */
#include "app/coin/coin_launch_plan.h"

#include "app/tactile/seeded_random.h"

#include <algorithm>
#include <cmath>

namespace velmora {

CoinLaunchPlan CoinLaunchPlan::fromGesture(const GestureStrength& strength, std::int64_t seed) {
    const double s = std::clamp(strength.normalized, 0.0, 1.0);
    const double dx = std::clamp(strength.direction.x(), -1.0, 1.0);
    const double up = std::clamp(-strength.direction.y(), -0.35, 1.0);
    // The order of the draws is part of the result: jitter comes first in both branches, and
    // moving a draw changes the plan for a given seed.
    SeededRandom random(seed);
    const double jitter = random.nextDouble() * 2.0 - 1.0;

    if (strength.tier == GestureTier::tap) {
        // A small hop, whatever the stroke's direction.
        const double r1 = random.nextDouble();
        const double r2 = random.nextDouble();
        const double hop = 1.75 + 0.5 * r1;
        return CoinLaunchPlan{s, 0.08 * jitter, hop * 1.558, 0.24, hop * 1.6 + 0.5 * r2, 0.06, 1};
    }

    // Runs from 2.2 at s = 0 to 13.7 at s = 1.
    const double lift = std::pow(s, 1.35) * 11.5 + 2.2;
    const double r = random.nextDouble();
    return CoinLaunchPlan{
        s,
        dx * (2.1 * s + 0.5) + 0.14 * jitter,
        // A stroke leaning down still launches upward.
        lift * (0.78 + 0.22 * up),
        2.8 * s + 0.7 + 0.22 * r,
        1.9 * lift + 1.2 * jitter,
        0.88 * s + 0.12,
        // std::round rounds halves away from zero.
        int(std::round(4.0 * s)) + 1,
    };
}

} // namespace velmora
