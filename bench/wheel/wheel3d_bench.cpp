// Cost of driving the wheel for one rendered frame: 10,000 frames at 60 Hz of
// back-to-back planned spins, each frame two fixed steps plus a snapshot.
#include "app/wheel/wheel3d_controller.h"
#include "app/wheel/wheel3d_physics.h"

#include <benchmark/benchmark.h>

namespace {

using velmora::Wheel3dAdvanceResult;
using velmora::Wheel3dController;
using velmora::Wheel3dMotionPhase;
using velmora::Wheel3dOutcome;
using velmora::Wheel3dPhysics;

constexpr int kFrames = 10000;
constexpr double kFrameDelta = 1.0 / 60.0;
constexpr int kSlices = 12;

// Steps of 5 share no factor with 12, so twelve spins in a row visit every slice once: 0, 5, 10,
// 3, 8, 1 and so on.
Wheel3dOutcome nextOutcome(int spin) {
    return Wheel3dOutcome{(spin * 5) % kSlices, std::nullopt, std::nullopt};
}

void BM_PhysicsSpinFrames(benchmark::State& state) {
    for (auto _ : state) {
        // A new wheel for each iteration makes every one replay the same spins from the same
        // start.
        Wheel3dPhysics wheel(kSlices);
        int spins = 0;
        std::size_t detents = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            // A flick is issued only once the last spin has ended, and the same frame then
            // advances it, so no frame is spent idle.
            if (wheel.phase() == Wheel3dMotionPhase::Idle) {
                wheel.flick(nextOutcome(spins++), 24.0, 0.8);
            }
            const Wheel3dAdvanceResult result = wheel.advance(kFrameDelta);
            detents += result.detents.size();
            benchmark::DoNotOptimize(result.snapshot);
        }
        benchmark::DoNotOptimize(detents);
        // Overwritten by each iteration, so the report shows the spins of one run of 10,000
        // frames, not a sum.
        state.counters["spins"] = spins;
    }
    // The rate multiplies the frames by the iterations and divides by the time; inverting it gives
    // time per frame. An iteration of 20 ms reads as 2 microseconds.
    state.counters["frame"] = benchmark::Counter(
        kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsSpinFrames)->Unit(benchmark::kMillisecond);

class NullStage : public velmora::Wheel3dStageSink {
public:
    void handlePhysicsResult(const Wheel3dAdvanceResult& result) override {
        benchmark::DoNotOptimize(result.snapshot.angle);
    }
};

// The same through the controller, with a stage and a listener attached.
void BM_ControllerSpinFrames(benchmark::State& state) {
    for (auto _ : state) {
        // The callback drops the function it is given, so work the controller hands over this way
        // never runs here.
        Wheel3dController controller(kSlices, [](std::function<void()>) {});
        NullStage stage;
        controller.attachStage(&stage);
        int notifications = 0;
        controller.addListener([&] { ++notifications; });
        int spins = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            if (!controller.isMoving()) {
                controller.flick(nextOutcome(spins++));
            }
            benchmark::DoNotOptimize(controller.advance(kFrameDelta));
        }
        benchmark::DoNotOptimize(notifications);
    }
    state.counters["frame"] = benchmark::Counter(
        kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ControllerSpinFrames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
