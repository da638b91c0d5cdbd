#include "reference_room.h"
#include "skinned_figure.h"

#include "scene3d/animation/animation_mixer.h"
#include "scene3d/extras/pmrem_generator.h"
#include "scene3d/materials/mesh_basic_material.h"
#include "scene3d/materials/mesh_lambert_material.h"
#include "scene3d/materials/mesh_phong_material.h"
#include "scene3d/objects/mesh.h"
#include "scene3d/renderers/adaptive_render_scale.h"
#include "scene3d/renderers/egl_context.h"
#include "scene3d/renderers/surface_framebuffer.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

// CPU time of every thread of the process (the rasteriser's too), in ms.
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Runs `frame` once per iteration and reports, beside the wall time, the CPU
// time of all threads per frame ("cpu_ms").
template <class Frame> void timeFrames(benchmark::State& state, Frame&& frame) {
    const double cpuStart = processCpuMs();
    for (auto _ : state) {
        frame();
    }
    state.counters["cpu_ms"] =
        (processCpuMs() - cpuStart) / static_cast<double>(state.iterations());
}

using namespace scene3d;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

std::unique_ptr<EglContext>& context() {
    static std::unique_ptr<EglContext> made = EglContext::create();
    return made;
}

// A 3D view's frame as the surface runs it: draw, then queue the read back
// and copy out the previous frame.
struct View {
    std::unique_ptr<SurfaceFramebuffer> surface = SurfaceFramebuffer::create(kWidth, kHeight);
    WebGLRenderer renderer;
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(std::size_t{kWidth} * kHeight * 4);

    View() {
        renderer.setSize(kWidth, kHeight);
        renderer.setOutputFramebuffer(surface->framebuffer());
    }
    void readback() {
        surface->readback(image.data(), kWidth * 4);
        benchmark::DoNotOptimize(image.data());
    }
};

struct Room {
    View view;
    bench::ReferenceRoom room{static_cast<float>(kWidth) / kHeight};

    explicit Room(bool environment = true) {
        bench::ReferenceRoom::configure(view.renderer);
        if (environment) {
            room.addEnvironment(view.renderer);
        }
    }
    void frame() { view.renderer.render(room.scene, *room.camera); }
    // Programs are compiled on first use: two frames before timing keep that out.
    void warmUp() {
        for (int i = 0; i < 2; ++i) {
            frame();
            view.readback();
        }
    }
};

// The reference room as the coin stage would draw it: image-based light,
// soft shadows, ACES, read back at 1280 x 800.
void BM_ReferenceRoomFrameWithReadback(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    Room room;
    room.warmUp();
    timeFrames(state, [&] {
        room.frame();
        room.view.readback();
    });
    state.counters["draws"] = room.view.renderer.info().drawCalls;
}
BENCHMARK(BM_ReferenceRoomFrameWithReadback)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReferenceRoomFrameWithoutReadback(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    Room room;
    room.warmUp();
    timeFrames(state, [&] {
        room.frame();
        room.view.surface->finish(); // waits for the frame without copying it out
    });
}
BENCHMARK(BM_ReferenceRoomFrameWithoutReadback)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Read back alone of a 1280 x 800 frame through the double-buffered pixel buffers.
void BM_SurfaceReadback(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    View view;
    timeFrames(state, [&] { view.readback(); });
}
BENCHMARK(BM_SurfaceReadback)->Unit(benchmark::kMillisecond)->MinTime(1.0);

template <class M> void replaceMaterials(Scene& scene) {
    auto material = std::make_shared<M>();
    scene.traverse([&](Object3D& node) {
        if (node.isMesh()) {
            static_cast<Mesh&>(node).setMaterial(material);
        }
    });
}

// Where the time goes: the same frame (with read back) with one thing changed.
struct Variant {
    const char* name;
    bool environment;
    std::function<void(Room&)> change;
};

const std::vector<Variant>& variants() {
    static const std::vector<Variant> list{
        {"full", true, [](Room&) {}},
        {"noEnvironment", true, [](Room& r) { r.room.scene.environment.reset(); }},
        // The room as the renderer drew it before image-based light: no environment, no probe ball.
        {"asBefore", false,
         [](Room& r) { r.room.scene.getObjectByName("EnvironmentProbe")->visible = false; }},
        {"noShadows", true, [](Room& r) { r.view.renderer.shadowMap.enabled = false; }},
        {"shadowBasic", true,
         [](Room& r) { r.view.renderer.shadowMap.type = ShadowMapType::Basic; }},
        {"shadowPCF", true, [](Room& r) { r.view.renderer.shadowMap.type = ShadowMapType::PCF; }},
        {"shadowMapFrozen", true,
         [](Room& r) {
             r.view.renderer.shadowMap.autoUpdate = false;
             r.view.renderer.shadowMap.needsUpdate = true;
         }},
        {"noToneMapping", true, [](Room& r) { r.view.renderer.toneMapping = ToneMapping::None; }},
        {"allPhong", true,
         [](Room& r) {
             r.view.renderer.shadowMap.enabled = false;
             replaceMaterials<MeshPhongMaterial>(r.room.scene);
         }},
        {"allLambert", true,
         [](Room& r) {
             r.view.renderer.shadowMap.enabled = false;
             replaceMaterials<MeshLambertMaterial>(r.room.scene);
         }},
        {"allBasic", true,
         [](Room& r) {
             r.view.renderer.shadowMap.enabled = false;
             replaceMaterials<MeshBasicMaterial>(r.room.scene);
         }},
        {"renderScale85", true, [](Room& r) { r.view.renderer.setRenderScale(0.85f); }},
        {"renderScale70", true, [](Room& r) { r.view.renderer.setRenderScale(0.7f); }},
        {"noDepthPrepass", true, [](Room& r) { r.view.renderer.depthPrepass = false; }},
        {"clearOnly", true,
         [](Room& r) {
             r.room.scene.traverse(
                 [](Object3D& node) { node.visible = node.type() == ObjectType::Scene; });
         }},
    };
    return list;
}

void BM_ReferenceRoomVariant(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    const Variant& variant = variants()[static_cast<std::size_t>(state.range(0))];
    Room room(variant.environment);
    variant.change(room);
    room.warmUp();
    timeFrames(state, [&] {
        room.frame();
        room.view.readback();
    });
    state.SetLabel(variant.name);
}
BENCHMARK(BM_ReferenceRoomVariant)->DenseRange(0, 14)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The full frame with the render scale chosen from the frame times: within
// budget it stays at 1, on a loaded machine it trades sharpness for the frame rate.
void BM_ReferenceRoomFrameAdaptiveScale(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    Room room;
    room.warmUp();
    AdaptiveRenderScale controller;
    double scaleSum = 0.0;
    timeFrames(state, [&] {
        const auto start = std::chrono::steady_clock::now();
        room.frame();
        room.view.readback();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        room.view.renderer.setRenderScale(controller.update(ms));
        scaleSum += room.view.renderer.renderScale();
    });
    state.counters["scale"] = scaleSum / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReferenceRoomFrameAdaptiveScale)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// Prefiltering the coin room's environment (done once per room, then reused).
void BM_EnvironmentPrefilter(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    View view;
    std::unique_ptr<Scene> environment = bench::ReferenceRoom::environmentScene();
    PMREMGenerator generator(view.renderer);
    const int size = static_cast<int>(state.range(0));
    timeFrames(state, [&] {
        auto map = generator.fromScene(*environment, 0.1f, 100.0f, glm::vec3(0.0f), size);
        view.surface->finish();
        benchmark::DoNotOptimize(map.get());
    });
}
BENCHMARK(BM_EnvironmentPrefilter)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

// Two skinned figures walking (17 bones, 5 758 vertices each): mixer
// update, skinning on the GPU, read back.
void BM_SkinnedFigureFrameWithReadback(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    View view;
    bench::SkinnedFigureStage stage(static_cast<float>(kWidth) / kHeight);
    view.renderer.setClearColor(Color(0x000000u));
    AnimationMixer first(*stage.first), second(*stage.second);
    first.clipAction(stage.walk)->play();
    second.clipAction(stage.walk)->play();
    second.update(0.6);
    view.renderer.render(stage.scene, *stage.camera);
    view.readback();
    timeFrames(state, [&] {
        first.update(1.0 / 60.0);
        second.update(1.0 / 60.0);
        view.renderer.render(stage.scene, *stage.camera);
        view.readback();
    });
    state.counters["triangles"] = view.renderer.info().triangles;
}
BENCHMARK(BM_SkinnedFigureFrameWithReadback)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The CPU side of the figures alone: sampling the clip and posing the bones.
void BM_SkinnedFigureMixerUpdate(benchmark::State& state) {
    bench::SkinnedFigure figure;
    AnimationMixer mixer(*figure.root);
    mixer.clipAction(figure.walk)->play();
    timeFrames(state, [&] {
        mixer.update(1.0 / 60.0);
        figure.root->updateMatrixWorld();
        figure.mesh->skeleton->update();
        benchmark::DoNotOptimize(figure.mesh->skeleton->boneMatrices().data());
    });
}
BENCHMARK(BM_SkinnedFigureMixerUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
