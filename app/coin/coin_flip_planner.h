#pragma once

#include "app/coin/coin_flip_trajectory.h"
#include "app/coin/coin_toss_impulse.h"
#include "app/tactile/gesture_strength.h"
#include "app/tactile/outcome_ticket.h"
#include "app/tactile/seeded_random.h"

#include "physics/body.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace velmora {

// One simulated candidate.
struct CoinFlipSimulation {
    std::vector<CoinFlipFrame> frames;
    bool heads = false;
    std::vector<CoinFlipImpact> impacts;
    // Lying on a face rather than on its edge or leaning.
    bool flat = false;
    // Edge rests that were tipped over.
    int nudges = 0;
    // The coin touched a launcher box at or after launcherExitStep (or the
    // launcher was removed): flying it again without the launcher from then on
    // could end differently.
    bool launcherMattered = true;
};

// Simulates one launch in a fresh room. With launcherExitStep the launcher
// vanishes at that step, as the hand holding it leaves the view.
CoinFlipSimulation simulateCoinFlip(const CoinLaunchPlan& plan, glm::quat releaseOrientation,
                                    glm::vec3 releasePosition, double sideSign, double spinScale,
                                    std::optional<int> launcherExitStep = std::nullopt);

namespace coin {
inline constexpr int plannerCandidates = 24;
inline constexpr int candidateSeedStride = 7919;
inline constexpr int launcherExitStep = 15;
} // namespace coin

// Searches seeded variations of the launch for one that lands flat on the
// ticket's face (true is heads) and returns its recorded flight; the first
// variation's flight when none does. A pure function of its arguments that
// builds its own worlds, so it runs unchanged on a worker thread, also
// alongside another planning.
CoinFlipTrajectory planCoinFlip(const GestureStrength& strength, glm::quat releaseOrientation,
                                glm::vec3 releasePosition, const OutcomeTicket<bool>& ticket);

// One candidate's simulation, as planCoinFlip calls it; a seam for tests of
// the search itself.
using CoinFlipSimulator = std::function<CoinFlipSimulation(
    const CoinLaunchPlan& plan, glm::quat releaseOrientation, glm::vec3 releasePosition,
    double sideSign, double spinScale, std::optional<int> launcherExitStep)>;
CoinFlipTrajectory planCoinFlip(const GestureStrength& strength, glm::quat releaseOrientation,
                                glm::vec3 releasePosition, const OutcomeTicket<bool>& ticket,
                                const CoinFlipSimulator& simulate);

// The coin's pose right now.
CoinFlipFrame captureCoinFrame(const physics::Body& coin);

// Velocities for tossing the coin about after the result.
CoinTossImpulse sandboxCoinToss(const GestureStrength& strength, SeededRandom& random);

} // namespace velmora
