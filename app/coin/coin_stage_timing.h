#pragma once

namespace velmora {

// How long the steps of one flip take on the stage, in seconds.
struct CoinStageTiming {
    double windup = 0.27;
    // Where the wind-up peaks, as a fraction of its full length.
    double peakFraction = 0.68;
    double strike = 0.067;
    double blend = 0.32;

    // The shortened motion when the platform asks for less animation.
    static CoinStageTiming forMotion(bool reducedMotion);

    double peakTime() const { return windup * peakFraction; }
    // The strike releases the coin at this fraction of its length.
    static constexpr double releaseAt = 0.6;
};

// The thumb's wind-up amplitude in radians for a stroke's strength.
double coinWindupAmplitude(double strength);

// Where the wind-up starts for a launcher the user already pulled back by
// `bend` (0..1): a deep pull starts near the peak.
double coinWindupStartTime(double bend, double strength, const CoinStageTiming& timing);

} // namespace velmora
