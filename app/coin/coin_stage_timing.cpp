/*
 * Turns a flip's strength and an existing pull into wind-up timing, so a launcher that is already
 * bent joins the wind-up partway.
 */
#include "app/coin/coin_stage_timing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

CoinStageTiming CoinStageTiming::forMotion(bool reducedMotion) {
    if (reducedMotion) {
        return CoinStageTiming{0.12, 0.62, 0.034, 0.12};
    }
    return CoinStageTiming{};
}

double coinWindupAmplitude(double strength) { return 0.22 + 0.28 * std::clamp(strength, 0.0, 1.0); }

double coinWindupStartTime(double bend, double strength, const CoinStageTiming& timing) {
    const double amplitude = coinWindupAmplitude(strength);
    // Inverts a quarter sine that reaches the amplitude at the peak; the clamp keeps asin in its
    // domain. Bend 0.5 at strength 1 gives 0.25 / 0.5 = 0.5, a third of the peak time.
    const double s = std::clamp(std::clamp(bend, 0.0, 1.0) * 0.5 / amplitude, 0.0, 1.0);
    return std::asin(s) * 2.0 / std::numbers::pi * timing.peakFraction * timing.windup;
}

} // namespace velmora
