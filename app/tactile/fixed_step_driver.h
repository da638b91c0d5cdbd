#pragma once

#include <cmath>
#include <concepts>

namespace velmora {

// The fixed simulation clock of the coin and dice stages: turns frame times
// into whole steps of 1/60 s. A long frame is capped at 0.1 s so the replay
// slows down instead of jumping.
class FixedStepDriver {
public:
    static constexpr double step = 1.0 / 60.0;
    static constexpr double maxFrameDelta = 0.1;
    static constexpr int maxSteps = 8;

    // Runs `onStep(step)` for each whole step now owed, at most maxSteps
    // times; returns how many ran. A delta that is not a positive finite
    // number changes nothing.
    template <std::invocable<double> StepFn> int advance(StepFn&& onStep, double frameDelta) {
        if (!std::isfinite(frameDelta) || frameDelta <= 0.0) {
            return 0;
        }
        _accumulator += frameDelta < maxFrameDelta ? frameDelta : maxFrameDelta;
        int steps = 0;
        while (_accumulator >= step && steps < maxSteps) {
            onStep(step);
            _accumulator -= step;
            ++steps;
        }
        if (_accumulator >= step) {
            // Owed whole steps are dropped; the fraction stays.
            _accumulator = std::fmod(_accumulator, step);
        }
        return steps;
    }

    // The fraction of a step the view should blend toward the next pose.
    double interpolationAlpha() const {
        const double alpha = _accumulator / step;
        return alpha < 0.0 ? 0.0 : (alpha > 1.0 ? 1.0 : alpha);
    }

    double accumulator() const { return _accumulator; }
    void reset() { _accumulator = 0.0; }

private:
    double _accumulator = 0.0;
};

} // namespace velmora
