#pragma once

#include "app/coin/coin_flip_frame.h"
#include "app/coin/coin_flip_impact.h"
#include "app/coin/coin_launch_plan.h"

#include <vector>

namespace velmora {

// A recorded flight for the stage to replay at 60 frames per second.
struct CoinFlipTrajectory {
    // The candidate's plan that produced it.
    CoinLaunchPlan plan;
    // The release pose first, then one pose per step.
    std::vector<CoinFlipFrame> frames;
    // In time order.
    std::vector<CoinFlipImpact> impacts;

    friend bool operator==(const CoinFlipTrajectory&, const CoinFlipTrajectory&) = default;
};

} // namespace velmora
