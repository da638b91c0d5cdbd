#include "reference_room.h"

#include "scene3d/renderers/egl_context.h"
#include "scene3d/renderers/surface_framebuffer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

std::unique_ptr<scene3d::EglContext>& context() {
    static std::unique_ptr<scene3d::EglContext> made = scene3d::EglContext::create();
    return made;
}

// One 3D view's frame as the surface runs it: draw the room, then queue its
// read back and copy out the previous frame.
void BM_ReferenceRoomFrameWithReadback(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    auto surface = scene3d::SurfaceFramebuffer::create(kWidth, kHeight);
    scene3d::WebGLRenderer renderer;
    renderer.setSize(kWidth, kHeight);
    renderer.setOutputFramebuffer(surface->framebuffer());
    scene3d::bench::ReferenceRoom::configure(renderer);
    scene3d::bench::ReferenceRoom room(static_cast<float>(kWidth) / kHeight);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        renderer.render(room.scene, *room.camera);
        surface->readback(image.data(), kWidth * 4);
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["draws"] = renderer.info().drawCalls;
}
BENCHMARK(BM_ReferenceRoomFrameWithReadback)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReferenceRoomFrameWithoutReadback(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    auto surface = scene3d::SurfaceFramebuffer::create(kWidth, kHeight);
    scene3d::WebGLRenderer renderer;
    renderer.setSize(kWidth, kHeight);
    renderer.setOutputFramebuffer(surface->framebuffer());
    scene3d::bench::ReferenceRoom::configure(renderer);
    scene3d::bench::ReferenceRoom room(static_cast<float>(kWidth) / kHeight);
    for (auto _ : state) {
        renderer.render(room.scene, *room.camera);
        // Waits for the frame to finish without copying it out.
        surface->finish();
    }
}
BENCHMARK(BM_ReferenceRoomFrameWithoutReadback)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Read back alone of a 1280 x 800 frame through the double-buffered pixel buffers.
void BM_SurfaceReadback(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    auto surface = scene3d::SurfaceFramebuffer::create(kWidth, kHeight);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        surface->readback(image.data(), kWidth * 4);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_SurfaceReadback)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
