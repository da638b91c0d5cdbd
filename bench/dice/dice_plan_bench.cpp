// planDiceRoll for one, two and six dice, in the live mode (what every
// interactive roll runs on its worker, within a 3200 ms deadline) and in the
// ticket search: planning times and how often the planned throw already
// shows the ticket, so the table has nothing to correct.

#include "app/dice/dice_launch_plan.h"
#include "app/dice/dice_physics_planner.h"
#include "app/tactile/gesture_strength.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using velmora::DiceLaunchPlan;
using velmora::DiceRollOutcome;
using velmora::DiceRollPlanInput;
using velmora::DiceSpec;
using velmora::DieKind;
using velmora::GestureKind;
using velmora::GestureStrength;
using velmora::GestureTier;
using velmora::SeededRandom;

DiceSpec specFor(int dice) {
    switch (dice) {
    case 1:
        return DiceSpec::d6();
    case 2:
        return DiceSpec::twoD6();
    default:
        return DiceSpec::mixed(
            {DieKind::d6, DieKind::d6, DieKind::d8, DieKind::d12, DieKind::d20, DieKind::d20});
    }
}

// A spread of strokes from a tap to a hard flick, in any direction, held or not.
DiceRollPlanInput inputFor(const DiceSpec& spec, SeededRandom& random) {
    const int seed = int(random.nextInt(2147483647));
    const double strength = random.nextDouble();
    GestureStrength stroke = velmora::tapStrength;
    if (strength > 0.2) {
        const GestureTier tier = strength < 0.42   ? GestureTier::soft
                                 : strength < 0.74 ? GestureTier::medium
                                                   : GestureTier::hard;
        const double dx = random.nextDouble() * 2.0 - 1.0;
        stroke = GestureStrength{GestureKind::flick, tier, strength, 1.0,
                                 QPointF(dx, -1.0) / std::hypot(dx, 1.0)};
    }
    const QPointF held(random.nextDouble() * 0.6 - 0.3, random.nextDouble() * 0.6 - 0.3);
    const DiceLaunchPlan plan =
        DiceLaunchPlan::fromGesture(stroke, held, seed, velmora::DiceTableView{0.0, 0.87});
    QList<int> faces;
    for (DieKind kind : spec.dice()) {
        faces.append(1 + int(random.nextInt(std::uint64_t(velmora::sides(kind)))));
    }
    return DiceRollPlanInput{plan, seed, false, spec, DiceRollOutcome(faces)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Args: dice in the set, 1 for the ticket search (0 live), rolls.
void planDiceRollRolls(benchmark::State& state) {
    const DiceSpec spec = specFor(int(state.range(0)));
    const bool search = state.range(1) != 0;
    const int rolls = int(state.range(2));
    for (auto _ : state) {
        SeededRandom random(0xd1ce + state.range(0));
        std::vector<double> millis;
        std::vector<double> steps;
        int matches = 0;
        int flat = 0;
        for (int i = 0; i < rolls; ++i) {
            const DiceRollPlanInput input = inputFor(spec, random);
            const auto started = std::chrono::steady_clock::now();
            const velmora::DiceRollTrajectory trajectory = velmora::planDiceRoll(input, search);
            millis.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - started)
                                 .count());
            steps.push_back(trajectory.stepCount());
            matches += trajectory.matchesTicket() ? 1 : 0;
            // Every die ended lying on a face: the table need only turn faces,
            // never lay a tilted die down.
            bool allFlat = true;
            for (int d = 0; d < spec.dieCount(); ++d) {
                const glm::quat last = trajectory.framesPerDie()[std::size_t(d)].back().orientation;
                allFlat = allFlat && velmora::flatness(spec.dice().at(d), last) > 0.94;
            }
            flat += allFlat ? 1 : 0;
        }
        state.counters["median_ms"] = median(millis);
        state.counters["worst_ms"] = *std::max_element(millis.begin(), millis.end());
        state.counters["match_rate"] = double(matches) / rolls;
        state.counters["flat_rate"] = double(flat) / rolls;
        state.counters["median_frames"] = median(steps);
    }
}
BENCHMARK(planDiceRollRolls)
    ->ArgNames({"dice", "search", "rolls"})
    ->Args({1, 0, 200})
    ->Args({2, 0, 200})
    ->Args({6, 0, 200})
    ->Args({1, 1, 100})
    ->Args({2, 1, 100})
    ->Args({6, 1, 40})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// One live planning of six dice, the heaviest interactive case.
void planDiceRollLiveSixDice(benchmark::State& state) {
    const DiceSpec spec = specFor(6);
    SeededRandom random(0x6d6);
    for (auto _ : state) {
        const DiceRollPlanInput input = inputFor(spec, random);
        benchmark::DoNotOptimize(velmora::planDiceRoll(input, false));
    }
}
BENCHMARK(planDiceRollLiveSixDice)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
