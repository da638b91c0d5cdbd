// Cost of the quest battle stage's frame at 1280 x 800 with both actors
// playing a clip (stage step, mixers, skinning, draw and read back), and of
// loading one moment's pair of actors.
#include "app/quest/stage/quest_battle_scene.h"

#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/renderers/egl_context.h"
#include "scene3d/renderers/surface_framebuffer.h"
#include "scene3d/renderers/web_gl_renderer.h"
#include "scene3d/scenes/scene.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace velmora;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

std::unique_ptr<scene3d::EglContext>& context() {
    static std::unique_ptr<scene3d::EglContext> made = scene3d::EglContext::create();
    return made;
}

QuestStageDescription moment(const QString& name, int serial) {
    return {{QStringLiteral("lantern_warden"), QStringLiteral("Lantern Warden"), QString(), QuestRoll3dActor::kHeroAccent},
            {QuestRoll3dActor::kVillainKey, QStringLiteral("Key Imp"), QString(), QuestRoll3dActor::kVillainAccent},
            name, serial, true, false};
}

// Runs the scene's load to its end on the event loop.
void load(QuestBattleScene& scene) {
    auto task = scene.loadScene();
    while (!task.isReady()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
}

// arg: 0 both idle (looping clips), 1 the hero attacks (one-shot clip and lunge, replayed).
void BM_QuestBattleStageTwoActorsWithReadback(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    const bool attack = state.range(0) == 1;
    QuestBattleScene stage(std::make_shared<QuestAssetActorSource>(), double(kWidth) / kHeight);
    stage.setDescription(moment(attack ? QStringLiteral("hero_attack") : QStringLiteral("idle"), 1));
    load(stage);
    if (stage.actors().size() != 2) {
        state.SkipWithError("the actors did not load");
        return;
    }
    auto surface = scene3d::SurfaceFramebuffer::create(kWidth, kHeight, 0);
    scene3d::WebGLRenderer renderer;
    renderer.setClearColor(scene3d::Color(0x000000u), 1.0f);
    renderer.setSize(kWidth, kHeight);
    renderer.setOutputFramebuffer(surface->framebuffer());
    std::vector<std::uint8_t> image(std::size_t(kWidth) * kHeight * 4);
    int frames = 0;
    for (auto _ : state) {
        stage.step(1.0 / 60.0);
        renderer.render(stage.scene(), stage.camera());
        surface->readback(image.data(), kWidth * 4);
        benchmark::DoNotOptimize(image.data());
        if (attack && ++frames % 60 == 0) {
            state.PauseTiming();
            // The attack again: a new pair with its one-shot clip.
            stage.setDescription(moment(QStringLiteral("hero_attack"), 1 + frames / 60));
            load(stage);
            state.ResumeTiming();
        }
    }
    state.counters["draws"] = renderer.info().drawCalls;
}
BENCHMARK(BM_QuestBattleStageTwoActorsWithReadback)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One moment change: both actors found, parsed, copied, fitted and started.
void BM_QuestBattleStageMomentLoad(benchmark::State& state) {
    QuestBattleScene stage(std::make_shared<QuestAssetActorSource>(), double(kWidth) / kHeight);
    int serial = 0;
    for (auto _ : state) {
        stage.setDescription(moment(QStringLiteral("villain_hit"), ++serial));
        load(stage);
    }
}
BENCHMARK(BM_QuestBattleStageMomentLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
