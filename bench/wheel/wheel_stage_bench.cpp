// Cost of the wheel stage's frame at 1280 x 800 (draw plus read back, as the
// GL surface runs it, with the painted face on every slice while the wheel
// spins) and of repainting the face for 32 options.
#include "app/wheel/wheel3d_controller.h"
#include "app/wheel/wheel3d_scene.h"
#include "app/wheel/wheel_face_label.h"
#include "app/wheel/wheel_face_painter.h"
#include "app/wheel/wheel_face_resources.h"
#include "scene3d/materials/mesh_phong_material.h"
#include "scene3d/renderers/egl_context.h"
#include "scene3d/renderers/surface_framebuffer.h"
#include "scene3d/renderers/web_gl_renderer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace velmora;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// The context is made on the first call and then shared by the whole process. A failed creation is
// remembered as null and not tried again.
std::unique_ptr<scene3d::EglContext>& context() {
    static std::unique_ptr<scene3d::EglContext> made = scene3d::EglContext::create();
    return made;
}

// Hues advance by 47 degrees and wrap at 360, so neighbours differ clearly: index 7 gives 329 and
// index 8 gives 16.
QList<QColor> colours(int n) {
    QList<QColor> list;
    for (int i = 0; i < n; ++i) {
        list << QColor::fromHsv((i * 47) % 360, 190, 230);
    }
    return list;
}

QStringList labels(int n) {
    QStringList list;
    for (int i = 0; i < n; ++i) {
        list << WheelFaceLabel::forFace(QStringLiteral("Attend a comedy club open mic %1").arg(i), n);
    }
    return list;
}

// args: slice count, MSAA samples.
void BM_WheelStageFrameWithReadback(benchmark::State& state) {
    // Checked before any GL object is created. SkipWithError does not leave the function, hence
    // the return.
    if (!context()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    const int slices = static_cast<int>(state.range(0));
    const int samples = static_cast<int>(state.range(1));
    auto surface = scene3d::SurfaceFramebuffer::create(kWidth, kHeight, samples);
    scene3d::WebGLRenderer renderer(scene3d::RendererParameters{true});
    renderer.setSize(kWidth, kHeight);
    renderer.setOutputFramebuffer(surface->framebuffer());
    // Zero alpha leaves the pixels around the wheel transparent in the image read back.
    renderer.setClearColor(scene3d::Color(0.0f, 0.0f, 0.0f), 0.0f);

    WheelFaceResources face;
    face.prepareMaterials(colours(slices));
    face.apply(face.beginBuild(), WheelFacePainter::paint(colours(slices), labels(slices), 1024));
    // The cast keeps the aspect ratio at 1.6; integer division would give 1. The lambda refers to
    // face, which is declared earlier and so outlives the scene.
    Wheel3dScene scene(slices, static_cast<double>(kWidth) / kHeight,
                       [&](int i) { return face.material(i); });
    Wheel3dController wheel(slices, [](std::function<void()>) {});
    // Four bytes per pixel make 4,096,000 bytes, matching the row stride of 5,120 passed to
    // readback.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        if (!wheel.isMoving()) {
            wheel.flick(Wheel3dOutcome{slices / 2, std::nullopt, std::nullopt});
        }
        // Advance comes before sync, so the snapshot and the visual angle describe the same frame.
        const Wheel3dAdvanceResult result = wheel.advance(1.0 / 60);
        scene.sync(result.snapshot, Wheel3dScenePose{wheel.visualAngle(), 0, 0, 0, 0});
        renderer.clear();
        renderer.render(scene.scene(), scene.camera());
        surface->readback(image.data(), kWidth * 4);
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["draws"] = renderer.info().drawCalls;
}
// The first two runs differ only in slice count, the first and third only in MSAA samples.
BENCHMARK(BM_WheelStageFrameWithReadback)
    ->Args({8, 0})
    ->Args({32, 0})
    ->Args({8, 4})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// arg: face size in pixels.
void BM_WheelFaceRepaint32(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    // Colours are built once outside the timing, while labels(32) stays inside the loop because
    // shortening is part of the measured cost.
    const QList<QColor> colors = colours(32);
    for (auto _ : state) {
        // What an option change does: shorten the labels, paint, upload.
        WheelFaceResources face;
        face.prepareMaterials(colors);
        const QImage picture = WheelFacePainter::paint(colors, labels(32), size);
        face.apply(face.beginBuild(), picture);
        benchmark::DoNotOptimize(face.texture().get());
    }
}
// Doubling the side to 2048 paints four times the pixels.
BENCHMARK(BM_WheelFaceRepaint32)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

// The share of the labels: the same face with every label empty.
void BM_WheelFaceRepaint32WithoutLabels(benchmark::State& state) {
    const QList<QColor> colors = colours(32);
    // The list keeps 32 entries, one per colour, so only the text goes away. The loop times
    // painting alone, with no materials or upload.
    const QStringList empty(32, QString());
    for (auto _ : state) {
        const QImage picture = WheelFacePainter::paint(colors, empty, 1024);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_WheelFaceRepaint32WithoutLabels)->Unit(benchmark::kMillisecond);

} // namespace

// A custom main is needed because painting text requires a QGuiApplication. The platform must be
// set before that object is constructed, since its constructor picks the platform plugin.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
