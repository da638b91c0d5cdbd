/*
 * Runs throw simulations until one shows the ticket's faces and turns the chosen result into a
 * trajectory. All overloads end in the one that takes a simulator, which either makes a single
 * live throw or walks through numbered candidates. A candidate's number fixes its seed, mode and
 * spin, so the same input tries the same throws in the same order. The drawn ticket is never
 * changed; a trajectory only records whether it matches.
 */
#include "app/dice/dice_physics_planner.h"

#include "app/dice/dice_throw.h"

#include <cstdint>
#include <optional>

namespace velmora {

namespace {

// A die that settled leaning on something has no valid face, so resting flat is required before
// faces are compared.
bool showsTicket(const DiceThrowResult& result, const DiceRollPlanInput& input) {
    return result.settled && result.restedFlat &&
           input.spec.outcomesEquivalent(DiceRollOutcome(result.faces), input.ticketOutcome);
}

DiceRollTrajectory trajectoryOf(DiceThrowResult&& result, bool matches) {
    return DiceRollTrajectory(std::move(result.framesPerDie), std::move(result.impacts), matches);
}

// Candidates 0 to 17 are natural with growing spin, from 1.0 to 2.02 times. Numbers 18 to 26 are
// steered and 27 to 35 gentle; these nearly stop the spin and carry the ticket's faces as targets.
// The plan is passed separately because reduced motion may have replaced the one in the input.
DiceThrowSetup candidateSetup(const DiceRollPlanInput& input, const DiceLaunchPlan& plan, int i) {
    DiceThrowSetup setup{
        plan, input.reducedMotion, input.spec, DiceThrowMode::natural, 1.0 + 0.06 * i, {}};
    if (i >= dice::naturalCandidates) {
        const bool steered = i < dice::naturalCandidates + dice::steeredCandidates;
        setup.mode = steered ? DiceThrowMode::steered : DiceThrowMode::gentle;
        setup.spinScale = steered ? 0.02 : 0.01;
        setup.targetFaces = input.ticketOutcome.faces();
    }
    return setup;
}

} // namespace

DiceRollTrajectory planDiceRoll(const DiceLaunchPlan& plan, int presentationSeed,
                                bool reducedMotion, const DiceSpec& spec,
                                const DiceRollOutcome& ticketOutcome, bool searchForTicketFace) {
    return planDiceRoll(
        DiceRollPlanInput{plan, presentationSeed, reducedMotion, spec, ticketOutcome},
        searchForTicketFace);
}

DiceRollTrajectory planDiceRoll(const DiceRollPlanInput& input, bool searchForTicketFace) {
    // One planning shares its dice hulls among its candidates, never with
    // another planning.
    DieShapeCache shapes;
    // The cache is captured by reference, which holds because the simulator is only called before
    // this function returns.
    return planDiceRoll(input, searchForTicketFace,
                        [&shapes](const DiceThrowSetup& setup, SeededRandom& random) {
                            return simulateDiceThrow(setup, random, &shapes);
                        });
}

DiceRollTrajectory planDiceRoll(const DiceRollPlanInput& input, bool searchForTicketFace,
                                const DiceThrowSimulator& simulate) {
    const DiceLaunchPlan plan = input.reducedMotion ? input.plan.reducedMotionPlan() : input.plan;

    if (!searchForTicketFace) {
        SeededRandom random(input.presentationSeed);
        const DiceThrowSetup setup{plan, input.reducedMotion, input.spec, DiceThrowMode::live, 1.0,
                                   {}};
        DiceThrowResult result = simulate(setup, random);
        // The faces are compared before the result is moved from.
        const bool matches = showsTicket(result, input);
        return trajectoryOf(std::move(result), matches);
    }

    std::optional<DiceRollTrajectory> firstSettled;
    std::optional<DiceRollTrajectory> last;
    for (int i = 0; i < dice::searchCandidates; ++i) {
        // Widening to 64 bits first keeps a seed near the int limit from overflowing. Candidate 0
        // uses the presentation seed itself.
        SeededRandom random(std::int64_t(input.presentationSeed) +
                            std::int64_t(dice::candidateSeedStride) * i);
        DiceThrowResult result = simulate(candidateSetup(input, plan, i), random);
        const bool settled = result.settled;
        if (showsTicket(result, input)) {
            return trajectoryOf(std::move(result), true);
        }
        // Keeps only the earliest settled throw as the fallback. If none has settled by the final
        // candidate, that one is stored below, so one of the two optionals is filled when the loop
        // ends.
        if (settled && !firstSettled) {
            firstSettled = trajectoryOf(std::move(result), false);
        } else if (i == dice::searchCandidates - 1) {
            last = trajectoryOf(std::move(result), false);
        }
    }
    return firstSettled ? std::move(*firstSettled) : std::move(*last);
}

} // namespace velmora
