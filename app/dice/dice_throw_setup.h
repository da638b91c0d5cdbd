#pragma once

#include "app/dice/dice_launch_plan.h"
#include "app/dice/dice_spec.h"

#include <QList>

namespace velmora {

// How one simulated throw is launched and helped to rest.
enum class DiceThrowMode {
    // The one natural throw of an interactive roll; tilted dice get hops.
    live,
    // A ticket-search candidate thrown as a natural throw; tilted dice get kicks.
    natural,
    // Candidates started with the ticket's faces up: slower, lower, less spin.
    steered,
    gentle,
};

struct DiceThrowSetup {
    // Already the reduced-motion variant when `reducedMotion` is set.
    DiceLaunchPlan plan;
    bool reducedMotion = false;
    DiceSpec spec = DiceSpec::d6();
    DiceThrowMode mode = DiceThrowMode::live;
    double spinScale = 1.0;
    // The face to start up per die (steered and gentle throws only).
    QList<int> targetFaces;
};

} // namespace velmora
