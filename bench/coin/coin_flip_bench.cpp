// planCoinFlip per stroke tier: how long one planning takes, how often the
// search finds a candidate that lands flat on the ticket's face, and how far
// the stage's final blend must turn the coin.

#include "app/coin/coin_flip_planner.h"
#include "app/coin/coin_world.h"
#include "app/tactile/gesture_trace.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using velmora::GestureStrength;
using velmora::GestureTier;

// The coin lying on the launcher pad, heads up.
const glm::vec3 releasePosition(0.0f, 1.4125f + velmora::coin::thickness * 0.5f, 0.0f);
// glm's constructor takes w first, so this is the identity rotation.
const glm::quat releaseOrientation(1.0f, 0.0f, 0.0f, 0.0f);

// One fixed stroke per tier, so that within a tier only the ticket varies from one planning to the
// next.
GestureStrength strengthFor(GestureTier tier) {
    switch (tier) {
    case GestureTier::tap:
        return velmora::tapStrength;
    case GestureTier::soft:
        return {velmora::GestureKind::flick, tier, 0.29, 0.9, QPointF(0.12, -0.99)};
    case GestureTier::medium:
        return {velmora::GestureKind::flick, tier, 0.58, 1.4, QPointF(-0.2, -0.98)};
    case GestureTier::hard:
        return {velmora::GestureKind::flick, tier, 0.92, 2.1, QPointF(0.05, -1.0)};
    }
    // The tier is cast from a benchmark argument, and an enum can hold a value outside the four
    // cases; such a value falls through to the tap.
    return velmora::tapStrength;
}

// The face and the seed are drawn in separate statements because the order in which call arguments
// are evaluated is unspecified, and the ticket sequence has to be repeatable.
velmora::OutcomeTicket<bool> ticketFor(velmora::SeededRandom& random, int index) {
    const bool heads = random.nextBool();
    // Widened before the 1 is added, so the sum cannot overflow an int.
    const int seed = int(random.nextInt(std::uint64_t(velmora::OutcomeTicket<bool>::maxSeed) + 1));
    return velmora::OutcomeTicket<bool>(QString::number(index), heads, seed);
}

// The orientation the stage blends onto: a seeded yaw, then the face turn.
glm::quat blendTarget(const velmora::OutcomeTicket<bool>& ticket) {
    // Whole degrees from the seed: 725 gives a yaw of 5.
    const glm::quat yaw =
        glm::angleAxis(glm::radians(float(ticket.seed() % 360)), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat face = ticket.value()
                               ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                               : glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    // The right-hand factor acts first: the coin is turned onto its face about x and then spun
    // about the vertical, so the yaw does not change which face is up.
    return glm::normalize(yaw * face);
}

// The dot product of two unit quaternions is the cosine of half the angle between them, hence the
// factor 2: 0.7071 gives 90 degrees. The absolute value is needed because q and -q are the same
// rotation, and the cap keeps a rounding error above 1 out of acos.
double degreesBetween(glm::quat a, glm::quat b) {
    const double d = std::min(1.0, std::fabs(double(glm::dot(a, b))));
    return glm::degrees(2.0 * std::acos(d));
}

// Sorts its own copy, so the caller's order survives. An even count averages the middle pair: 1,
// 2, 4, 9 gives 3. The values must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

void planCoinFlipTime(benchmark::State& state) {
    const GestureStrength strength = strengthFor(GestureTier(state.range(0)));
    // Seeded from the tier alone, so each run of this function sees the same tickets in the same
    // order.
    velmora::SeededRandom random(0x5eed + state.range(0));
    int index = 0;
    for (auto _ : state) {
        const auto ticket = ticketFor(random, index++);
        benchmark::DoNotOptimize(
            velmora::planCoinFlip(strength, releaseOrientation, releasePosition, ticket));
    }
}
BENCHMARK(planCoinFlipTime)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->ArgName("tier");

// Over 1,000 tickets per tier: match rate, the blend's correction and the
// spread of planning times.
void planCoinFlipTickets(benchmark::State& state) {
    constexpr int tickets = 1000;
    const GestureStrength strength = strengthFor(GestureTier(state.range(0)));
    for (auto _ : state) {
        // Created inside the loop, so a further iteration would replan the same tickets and reach
        // the same counts.
        velmora::SeededRandom random(0xc01 + state.range(0));
        int matches = 0;
        std::vector<double> corrections;
        std::vector<double> tilts;
        std::vector<double> millis;
        std::vector<double> candidates;
        for (int i = 0; i < tickets; ++i) {
            const auto ticket = ticketFor(random, i);
            const auto started = std::chrono::steady_clock::now();
            const velmora::CoinFlipTrajectory trajectory =
                velmora::planCoinFlip(strength, releaseOrientation, releasePosition, ticket);
            // Timed per ticket, because the benchmark's own figure covers the whole batch. The
            // clock is read before the analysis below, which stays out of the numbers.
            millis.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - started)
                                 .count());

            const glm::quat last = trajectory.frames.back().orientation;
            const glm::vec3 up = velmora::coinUp(last);
            // The absolute value accepts a coin lying on either face; whether it is the ticket's
            // face is tested separately.
            const bool flat = std::fabs(up.y) > velmora::coin::flatCosine;
            if (flat && velmora::coinFaceIsHeads(last) == ticket.value()) {
                ++matches;
            }
            const glm::quat target = blendTarget(ticket);
            // The correction is the whole rotation to the target, yaw included, while the tilt
            // compares only the up vectors. A coin flat on the right face but 90 degrees off in
            // yaw adds 90 to the corrections and 0 to the tilts.
            corrections.push_back(degreesBetween(last, target));
            const glm::vec3 targetUp = velmora::coinUp(target);
            tilts.push_back(
                glm::degrees(std::acos(std::clamp(double(glm::dot(up, targetUp)), -1.0, 1.0))));
            // Which candidate was chosen: its seed offset from the ticket.
            const auto first = velmora::CoinLaunchPlan::fromGesture(strength, ticket.seed());
            candidates.push_back(trajectory.plan == first ? 0.0 : 1.0);
        }
        state.counters["match_rate"] = double(matches) / tickets;
        state.counters["median_correction_deg"] = median(corrections);
        state.counters["median_tilt_deg"] = median(tilts);
        // The list holds 1.0 for each ticket whose plan differs from the first candidate, so 250
        // such entries in 1,000 give a share of 0.75.
        state.counters["first_candidate_share"] =
            1.0 - std::count(candidates.begin(), candidates.end(), 1.0) / double(tickets);
        state.counters["median_ms"] = median(millis);
        state.counters["worst_ms"] = *std::max_element(millis.begin(), millis.end());
    }
}
// A single iteration is enough, as it already plans the full batch for its tier.
BENCHMARK(planCoinFlipTickets)
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->ArgName("tier");

} // namespace

BENCHMARK_MAIN();
