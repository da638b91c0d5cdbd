#pragma once

#include "app/coin/coin_flip_impact.h"

#include <vector>

namespace velmora {

// Decides which collisions of a planned flight count as impacts: fast enough,
// and not within five steps of the previous one, so that one bounce that
// rattles over a few steps is reported once.
class CoinImpactGate {
public:
    static constexpr double minSpeed = 0.55;
    static constexpr int quietSteps = 5;

    // A collision during the step that follows `step` completed steps;
    // recorded as frame step + 1. Returns whether it was recorded.
    bool offer(int step, double speed) {
        if (speed < minSpeed || step - _lastImpactStep <= quietSteps) {
            return false;
        }
        _impacts.push_back(CoinFlipImpact{step + 1, speed});
        _lastImpactStep = step;
        return true;
    }

    const std::vector<CoinFlipImpact>& impacts() const { return _impacts; }
    std::vector<CoinFlipImpact> takeImpacts() { return std::move(_impacts); }

private:
    int _lastImpactStep = -(quietSteps + 1);
    std::vector<CoinFlipImpact> _impacts;
};

} // namespace velmora
