#pragma once

#include "app/dice/dice_impact_event.h"

#include <vector>

namespace velmora {

// Decides which hits of one die count as impacts of a planned throw: fast
// enough along the contact normal, and not within 3 steps of that die's last
// one, so one bounce that rattles over a few steps is reported once.
class DiceImpactGate {
public:
    static constexpr double minSpeed = 1.5;
    static constexpr int quietSteps = 3;

    // A hit of the die during the step after `step` completed steps;
    // recorded as frame step + 1. Returns whether it was recorded.
    bool offer(int step, double speed, double x, double z, std::vector<DiceImpactEvent>& events) {
        const double size = speed < 0.0 ? -speed : speed;
        if (!(size >= minSpeed) || step - _lastImpactStep <= quietSteps) {
            return false;
        }
        _lastImpactStep = step;
        events.push_back(DiceImpactEvent{step + 1, size, x, z});
        return true;
    }

private:
    int _lastImpactStep = -4;
};

} // namespace velmora
