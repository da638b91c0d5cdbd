// The coin stage's frame at 1280 x 800 (rules, render and read back) while the
// coin is in the air, and how soon after the release the plan is there: the
// strike waits for it, so it must arrive within a frame.
#include "app/coin/coin3d_stage_core.h"
#include "app/coin/coin_room_scene.h"

#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/renderers/egl_context.h"
#include "scene3d/renderers/surface_framebuffer.h"
#include "scene3d/renderers/web_gl_renderer.h"
#include "scene3d/scenes/scene.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace velmora;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr double kFrame = 1.0 / 60.0;

QByteArray roomBytes() {
    QFile file(QStringLiteral(":/") + QString::fromLatin1(coin_room::kAssetPath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<scene3d::EglContext>& context() {
    static std::unique_ptr<scene3d::EglContext> made = scene3d::EglContext::create();
    return made;
}

GestureStrength hardFlick() {
    return GestureStrength{GestureKind::flick, GestureTier::hard, 0.9, 3.0, QPointF(0.0, -1.0)};
}

std::unique_ptr<Coin3dStageCore> stage(std::unique_ptr<CoinFlipPlanRunner> runner) {
    auto core = std::make_unique<Coin3dStageCore>(std::move(runner));
    core->setSurfaceSize(kWidth, kHeight);
    core->attachRoom(std::make_unique<CoinRoomScene>(roomBytes(), double(kWidth) / kHeight));
    return core;
}

// Flips and runs frames until the coin is in the air.
void launch(Coin3dStageCore& core, int seed) {
    while (core.phase() != CoinPhase::idle && core.phase() != CoinPhase::revealed) {
        core.advance(kFrame);
    }
    core.reset();
    core.flip(hardFlick(), OutcomeTicket<bool>(QStringLiteral("b"), seed % 2 == 0, seed), 0.0, {});
    while (core.phase() == CoinPhase::windup) {
        core.advance(kFrame);
    }
}

// One airborne frame of the stage's rules; a flight that has landed is
// replaced by the next (outside the timing).
void advanceAirborne(benchmark::State& state, Coin3dStageCore& core, int& seed) {
    if (core.phase() != CoinPhase::airborne) {
        state.PauseTiming();
        launch(core, ++seed);
        state.ResumeTiming();
    }
    core.advance(kFrame);
}

void BM_CoinStageAirborneFrame(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    auto surface = scene3d::SurfaceFramebuffer::create(kWidth, kHeight);
    scene3d::WebGLRenderer renderer;
    renderer.setSize(kWidth, kHeight);
    renderer.setOutputFramebuffer(surface->framebuffer());
    CoinRoomScene::configureRenderer(renderer);
    auto core = stage(std::make_unique<CoinInlinePlanRunner>());
    std::vector<std::uint8_t> image(static_cast<std::size_t>(kWidth) * kHeight * 4);
    int seed = 1;
    launch(*core, seed);
    for (auto _ : state) {
        advanceAirborne(state, *core, seed);
        renderer.render(core->room()->scene(), core->room()->camera());
        surface->readback(image.data(), kWidth * 4);
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["draws"] = renderer.info().drawCalls;
    state.counters["triangles"] = renderer.info().triangles;
}
BENCHMARK(BM_CoinStageAirborneFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The stage's own work per airborne frame, without drawing.
void BM_CoinStageAirborneRules(benchmark::State& state) {
    auto core = stage(std::make_unique<CoinInlinePlanRunner>());
    int seed = 1;
    launch(*core, seed);
    for (auto _ : state) {
        advanceAirborne(state, *core, seed);
    }
}
BENCHMARK(BM_CoinStageAirborneRules)->Unit(benchmark::kMicrosecond);

// From the release of the stroke (flip) until the worker's trajectory is on
// the stage, through the UI thread's event loop as in the app.
void BM_CoinReleaseToPlanReady(benchmark::State& state) {
    auto core = stage(std::make_unique<CoinWorkerPlanRunner>());
    int seed = 1;
    double worst = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (core->phase() != CoinPhase::idle) {
            while (core->phase() != CoinPhase::revealed) {
                core->advance(0.1);
                QCoreApplication::processEvents();
            }
            core->reset();
        }
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        core->flip(hardFlick(), OutcomeTicket<bool>(QStringLiteral("b"), seed % 2 == 0, seed), 0.0, {});
        while (!core->hasTrajectory()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        worst = std::max(worst, timer.nsecsElapsed() / 1e6);
        ++seed;
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_CoinReleaseToPlanReady)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
