#pragma once

#include "app/dice/dice_launch_plan.h"
#include "app/dice/dice_roll_outcome.h"
#include "app/dice/dice_spec.h"

namespace velmora {

// Everything one planning reads, copied to the planning worker as a whole.
// The Qt containers inside share their data with atomic counts only, so a
// copy may cross threads.
struct DiceRollPlanInput {
    DiceLaunchPlan plan;
    // The ticket's seed (0 to 2147483646); it seeds every random choice.
    int presentationSeed = 0;
    bool reducedMotion = false;
    DiceSpec spec = DiceSpec::d6();
    DiceRollOutcome ticketOutcome;
};

} // namespace velmora
