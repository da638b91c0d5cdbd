#pragma once

#include "app/dice/dice_roll_plan_input.h"
#include "app/dice/dice_roll_trajectory.h"
#include "app/dice/dice_throw_result.h"
#include "app/dice/dice_throw_setup.h"
#include "app/tactile/seeded_random.h"

#include <functional>

namespace velmora {

namespace dice {
inline constexpr int searchCandidates = 36;
inline constexpr int naturalCandidates = 18;
inline constexpr int steeredCandidates = 9;
inline constexpr int candidateSeedStride = 7919;
} // namespace dice

// Plans one dice throw and records it at 60 frames per second.
//
// Live mode (searchForTicketFace false): one natural throw from the plan and
// the seed; what the 3D table runs on its planning worker. Ticket search: up
// to 36 seeded candidates, some started with the ticket's faces up, returning
// the first that comes to rest showing the ticket, else the first that stayed
// on the table, else the last.
//
// A pure function of its arguments that builds its own worlds, so it runs
// unchanged on a worker thread, also alongside another planning.
DiceRollTrajectory planDiceRoll(const DiceLaunchPlan& plan, int presentationSeed,
                                bool reducedMotion, const DiceSpec& spec,
                                const DiceRollOutcome& ticketOutcome,
                                bool searchForTicketFace = true);
DiceRollTrajectory planDiceRoll(const DiceRollPlanInput& input, bool searchForTicketFace = true);

// One throw's simulation, as planDiceRoll calls it; a seam for tests of the
// search itself.
using DiceThrowSimulator =
    std::function<DiceThrowResult(const DiceThrowSetup& setup, SeededRandom& random)>;
DiceRollTrajectory planDiceRoll(const DiceRollPlanInput& input, bool searchForTicketFace,
                                const DiceThrowSimulator& simulate);

} // namespace velmora
