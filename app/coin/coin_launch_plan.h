#pragma once

#include "app/tactile/gesture_strength.h"

#include <cstdint>

namespace velmora {

// Launch numbers of one coin flip, made from a stroke and a seed.
struct CoinLaunchPlan {
    // The stroke's normalised strength, clamped to 0..1.
    double strength = 0.0;
    double velocityX = 0.0;
    double velocityY = 0.0;
    // Speed along z; the candidate chooses its sign.
    double depthSpeed = 0.0;
    // Flip rate, radians per second.
    double spin = 0.0;
    // How hard the camera trembles and leans in during the wind-up.
    double cameraIntensity = 0.0;
    // Recorded impacts the simulation wants before it may stop early.
    int minImpacts = 1;

    // Deterministic for its inputs. Seeds beyond the ticket range (a ticket
    // seed plus a candidate offset) are fine.
    static CoinLaunchPlan fromGesture(const GestureStrength& strength, std::int64_t seed);

    friend bool operator==(const CoinLaunchPlan&, const CoinLaunchPlan&) = default;
};

} // namespace velmora
