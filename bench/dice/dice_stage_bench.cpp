// Cost of the dice table's frame at 1280 x 800 with six dice rolling
// (replay step, room motion, framing, draw and read back), and of planning
// one six-die throw on the worker (median and worst over seeds).
#include "dice_stage_fixture.h"

#include "app/dice/dice_physics_planner.h"

#include "scene3d/renderers/egl_context.h"
#include "scene3d/renderers/surface_framebuffer.h"
#include "scene3d/renderers/web_gl_renderer.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

namespace {

using namespace velmora;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// CPU time of every thread of the process (the rasteriser's too), in ms:
// steadier than wall time on a loaded machine.
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

std::unique_ptr<scene3d::EglContext>& context() {
    static std::unique_ptr<scene3d::EglContext> made = scene3d::EglContext::create();
    return made;
}

// What a frame costs without one part, to see where the time goes.
const char* const kOmitted[] = {nullptr, "dice_floor", "dice_backdrop", "dice_sky"};

// args: MSAA samples, room index, part left out (index into kOmitted).
void BM_DiceStageSixRollingWithReadback(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    const int samples = int(state.range(0));
    const DiceEnvironment& room = diceRooms()[int(state.range(1))];
    bench::DiceStageFixture stage(room, DiceSpec::multi(DieKind::d6, 6), kWidth, kHeight);
    if (const char* omitted = kOmitted[state.range(2)]) {
        stage.scene->scene().traverse([&](scene3d::Object3D& node) {
            if (node.name == omitted) {
                node.visible = false;
            }
        });
    }
    auto surface = scene3d::SurfaceFramebuffer::create(kWidth, kHeight, samples);
    scene3d::WebGLRenderer renderer;
    renderer.setSize(kWidth, kHeight);
    renderer.setOutputFramebuffer(surface->framebuffer());
    std::vector<std::uint8_t> image(std::size_t(kWidth) * kHeight * 4);
    int seed = 10;
    double pausedCpu = 0;
    const double cpuStart = processCpuMs();
    for (auto _ : state) {
        if (!stage.pipeline->isBusy()) {
            state.PauseTiming();
            const double pauseStart = processCpuMs();
            // A fresh throw; its planning is not part of a frame.
            (void)stage.pipeline->roll(
                stage.pipeline->currentSpec(),
                GestureStrength{GestureKind::flick, GestureTier::hard, 0.8, 2, QPointF(0, -1)},
                false,
                OutcomeTicket<DiceRollOutcome>(QStringLiteral("b"),
                                               DiceRollOutcome({1, 2, 3, 4, 5, 6}), ++seed));
            while (stage.pipeline->phase() == Dice3dPhase::presim) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            pausedCpu += processCpuMs() - pauseStart;
            state.ResumeTiming();
        }
        stage.pipeline->tick(1.0 / 60.0);
        stage.scene->animate(1.0 / 60.0);
        renderer.render(stage.scene->scene(), stage.scene->camera());
        surface->readback(image.data(), kWidth * 4);
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["draws"] = renderer.info().drawCalls;
    state.counters["cpu_ms"] = (processCpuMs() - cpuStart - pausedCpu) / double(state.iterations());
}
BENCHMARK(BM_DiceStageSixRollingWithReadback)
    ->ArgNames({"samples", "room", "omit"})
    ->Args({0, 0, 0})
    ->Args({4, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({0, 0, 2})
    ->Args({0, 0, 3})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// One natural six-die throw as the stage plans it; counters give the median
// and the worst over 40 seeds.
void BM_DiceSixDiePlan(benchmark::State& state) {
    const DiceSpec spec = DiceSpec::multi(DieKind(state.range(0)), 6);
    std::vector<double> ms;
    int seed = 0;
    for (auto _ : state) {
        for (int n = 0; n < 40; ++n, ++seed) {
            const DiceLaunchPlan plan = DiceLaunchPlan::fromGesture(
                GestureStrength{GestureKind::flick, GestureTier::medium, 0.2 + 0.02 * n, 1,
                                QPointF(0.1, -1)},
                QPointF(0, 0), seed, DiceTableView::fromCameraOffset(0, 8, 15));
            QElapsedTimer clock;
            clock.start();
            const DiceRollTrajectory t =
                planDiceRoll(plan, seed, false, spec, DiceRollOutcome({1, 1, 1, 1, 1, 1}), false);
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
            benchmark::DoNotOptimize(t.stepCount());
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_DiceSixDiePlan)
    ->Arg(int(DieKind::d6))
    ->Arg(int(DieKind::d20))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
