/*
 * Finds a physically simulated flight that ends on the ticket's face by trying seeded launches one
 * after another. Each candidate gets its own plan, side and spin, is flown in a fresh world and is
 * accepted only if it ends flat on the wanted face. A flight that ends on the floor may be flown a
 * second time with the launcher removed partway, so the recorded frames match what is shown.
 * Tosses after the result are not simulated here; sandboxCoinToss only computes their starting
 * velocities.
 */
#include "app/coin/coin_flip_planner.h"

#include "app/coin/coin_impact_gate.h"
#include "app/coin/coin_world.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr float stepSeconds = 1.0f / 60.0f;
// At 60 steps a second this is about 0.63 seconds, so a brief slow moment early in the flight does
// not end it.
constexpr int minStepsBeforeEarlyStop = 38;
constexpr int calmStepsToStop = 10;
constexpr float calmSpeed = 0.48f;
constexpr float calmAngularSpeed = 0.72f;
constexpr int maxNudges = 3;
constexpr float nudgeRate = 1.6f;
// Caps the plan's own minimum, so a plan asking for three impacts may stop early after two.
constexpr int maxImpactsWanted = 2;

} // namespace

CoinFlipFrame captureCoinFrame(const physics::Body& coin) {
    return CoinFlipFrame{coin.position(), coin.orientation()};
}

CoinFlipSimulation simulateCoinFlip(const CoinLaunchPlan& plan, glm::quat releaseOrientation,
                                    glm::vec3 releasePosition, double sideSign, double spinScale,
                                    std::optional<int> launcherExitStep) {
    std::unique_ptr<physics::World> world = buildCoinWorld();
    // These pointers refer to boxes in the world and must not be used once the boxes are removed
    // from it.
    std::vector<physics::Body*> launcher = addCoinLauncherColliders(*world);

    std::unique_ptr<physics::Body> body =
        buildCoinBody(releaseOrientation, releasePosition, plan.strength);
    applyCoinLaunch(*body, plan, sideSign, spinScale);
    physics::Body& coinBody = world->addBody(std::move(body));

    CoinFlipSimulation result;
    CoinImpactGate gate;
    int step = 0;
    const double seconds = 5.15 + 2.75 * plan.strength;
    // A strength of 0.5 gives 6.525 seconds, or 391.5 steps, rounded up to 392.
    const int maxSteps = int(std::ceil(seconds / (1.0 / 60.0)));
    const int impactsNeeded = std::min(plan.minImpacts, maxImpactsWanted);
    result.frames.reserve(std::size_t(maxSteps) + 1);
    // Frame 0 is the release pose, so frame n is the pose after n steps and a full run holds
    // maxSteps + 1 frames.
    result.frames.push_back(captureCoinFrame(coinBody));

    int calm = 0;
    result.launcherMattered = launcherExitStep.has_value();
    while (step < maxSteps) {
        if (launcherExitStep && step == *launcherExitStep && !launcher.empty()) {
            removeCoinLauncherColliders(*world, launcher);
            // The empty list marks the launcher as gone. The coin is woken next because a sleeping
            // one could stay hanging where its support was.
            launcher.clear();
            coinBody.wakeUp();
        }
        if (step == coin::launcherExitStep && coinBody.sleepState() != physics::SleepState::awake) {
            // Waking it at the exit step would change the sleep rule's clock.
            result.launcherMattered = true;
        }
        world->step(stepSeconds);
        for (const physics::CollisionEvent& event : world->collisions()) {
            if (event.involves(coinBody)) {
                gate.offer(step, event.impactSpeed);
            }
        }
        // Looks for contact only from the exit step on, since both flights are the same before it.
        // One near contact settles the question, so later steps skip the test.
        if (!result.launcherMattered && step >= coin::launcherExitStep) {
            for (const physics::Body* box : launcher) {
                if (world->nearContact(coinBody, *box)) {
                    result.launcherMattered = true;
                    break;
                }
            }
        }
        ++step;
        result.frames.push_back(captureCoinFrame(coinBody));

        const bool still = glm::length(coinBody.linearVelocity()) < calmSpeed &&
                           glm::length(coinBody.angularVelocity()) < calmAngularSpeed;
        // One faster step starts the count again, so the calm steps must follow each other.
        calm = still ? calm + 1 : 0;

        const glm::vec3 up = coinUp(coinBody.orientation());
        // The absolute value lets either face count as flat; which one is up is decided after the
        // loop.
        const bool flat = std::fabs(up.y) > coin::flatCosine;
        if (!flat && coinBody.isSleeping()) {
            // Resting on its edge or leaning on something: tip it toward the
            // face that already looks more upward.
            if (result.nudges >= maxNudges) {
                // The coin stays tilted, so the result is not flat and planCoinFlip will not
                // accept it.
                break;
            }
            // Turning about this axis carries up toward the nearer vertical. With up at (1, 0, 0)
            // the axis is (0, 0, 1), which tips it toward +y.
            glm::vec3 axis = glm::cross(up, glm::vec3(0.0f, up.y >= 0.0f ? 1.0f : -1.0f, 0.0f));
            // The cross product vanishes when up is already vertical, and normalizing it would
            // divide by zero.
            if (glm::length(axis) < 0.0001f) {
                break;
            }
            axis = glm::normalize(axis);
            coinBody.wakeUp();
            coinBody.setAngularVelocity(nudgeRate * axis);
            ++result.nudges;
            calm = 0;
        } else if (flat && (coinBody.isSleeping() ||
                            (step >= minStepsBeforeEarlyStop && calm >= calmStepsToStop &&
                             int(gate.impacts().size()) >= impactsNeeded))) {
            // A flat coin ends the run as soon as it sleeps, whatever the step or impact count.
            // Otherwise it needs the minimum steps, the calm streak and enough impacts together.
            break;
        }
    }

    // The face is read from the last recorded frame, which is where a replay of these frames ends.
    // Flatness is tested again because the loop can also run out of steps with the coin still
    // moving.
    const glm::quat last = result.frames.back().orientation;
    result.heads = coinFaceIsHeads(last);
    result.flat = std::fabs(coinUp(last).y) > coin::flatCosine;
    result.impacts = gate.takeImpacts();
    return result;
}

CoinFlipTrajectory planCoinFlip(const GestureStrength& strength, glm::quat releaseOrientation,
                                glm::vec3 releasePosition, const OutcomeTicket<bool>& ticket) {
    return planCoinFlip(strength, releaseOrientation, releasePosition, ticket, &simulateCoinFlip);
}

CoinFlipTrajectory planCoinFlip(const GestureStrength& strength, glm::quat releaseOrientation,
                                glm::vec3 releasePosition, const OutcomeTicket<bool>& ticket,
                                const CoinFlipSimulator& simulate) {
    std::optional<CoinFlipTrajectory> first;
    for (int i = 0; i < coin::plannerCandidates; ++i) {
        // Widened to 64 bits before the arithmetic, so a large ticket seed does not overflow. The
        // stride is odd, so the parity flips with each candidate and the side alternates: seeds
        // 10, 7929 and 15848 give 1, -1 and 1.
        const std::int64_t seed =
            std::int64_t(ticket.seed()) + std::int64_t(coin::candidateSeedStride) * i;
        const CoinLaunchPlan plan = CoinLaunchPlan::fromGesture(strength, seed);
        const double sideSign = seed % 2 == 0 ? 1.0 : -1.0;
        // Later candidates spin harder, from 1.0 for the first up to 4.45 for the last, which
        // spreads the outcomes further.
        const double spinScale = 1.0 + 0.15 * i;

        // The launcher stays for this flight, so a coin that comes to rest on it keeps this
        // result.
        CoinFlipSimulation simulation =
            simulate(plan, releaseOrientation, releasePosition, sideSign, spinScale, std::nullopt);
        if (!simulation.frames.empty() &&
            simulation.frames.back().position.y <= coin::launcherRestHeight &&
            simulation.launcherMattered) {
            // It ended on the floor: fly it again with the launcher leaving
            // after a quarter second, as the stage shows it. When the coin
            // never touched the launcher from then on, that flight is this one.
            simulation = simulate(plan, releaseOrientation, releasePosition, sideSign, spinScale,
                                  coin::launcherExitStep);
        }

        CoinFlipTrajectory trajectory{plan, std::move(simulation.frames),
                                      std::move(simulation.impacts)};
        // Flatness matters as much as the face, because a coin on its edge still reports one of
        // the two.
        if (simulation.flat && simulation.heads == ticket.value()) {
            return trajectory;
        }
        if (!first) {
            first = std::move(trajectory);
        }
    }
    // The loop runs at least once and stores the first flight it does not return, so first is set
    // here.
    return std::move(*first);
}

CoinTossImpulse sandboxCoinToss(const GestureStrength& strength, SeededRandom& random) {
    const double s = std::clamp(strength.normalized, 0.0, 1.0);
    // Jitter from -1 up to but not including 1. A tap draws a second number below, while other
    // gestures use just this one.
    const double j = random.nextDouble() * 2.0 - 1.0;
    if (strength.tier == GestureTier::tap) {
        const double r = random.nextDouble();
        return CoinTossImpulse{glm::vec3(float(0.4 * j), 1.6f, float(0.25 * j)),
                               glm::vec3(float(3.2 + 1.6 * r), float(1.2 * j), float(1.8 * j))};
    }
    // For a stroke to the right with s at 0.5 and no jitter, the velocity is (2.5, 4.1, 0) and the
    // spin (11, 2.4, 5.7).
    const double dx = std::clamp(strength.direction.x(), -1.0, 1.0);
    const double dy = std::clamp(strength.direction.y(), -1.0, 1.0);
    // A downward stroke (positive dy) sends the coin toward the camera.
    return CoinTossImpulse{glm::vec3(float(dx * (3.2 * s + 0.9) + 0.18 * j), float(4.6 * s + 1.8),
                                     float(dy * (2.4 * s + 0.8))),
                           glm::vec3(float(14.0 * s + 4.0 + 1.4 * j), float(2.4 * dx),
                                     float((7.0 * s + 2.2) * (j >= 0.0 ? 1.0 : -1.0)))};
}

} // namespace velmora
