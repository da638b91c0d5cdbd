#include "app/ui/effects/confetti_burst.h"
#include "app/ui/effects/confetti_painter.h"
#include "app/ui/effects/matrix_vortex.h"
#include "app/ui/effects/vortex_glyph_atlas.h"
#include "app/ui/effects/vortex_mesh.h"
#include "app/ui/effects/vortex_painter.h"

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QQuickGraphicsDevice>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// Frames at 1280 x 800 logical, device pixel ratio 2 (2560 x 1600 pixels).

namespace {

constexpr QSize kLogical(1280, 800);
constexpr double kRatio = 2.0;
const QColor kVortexColor(0x39FF88);

QImage frameImage() {
    QImage image(kLogical * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kRatio);
    return image;
}

// The software backend's path: the glyph layer painted with QPainter at full
// resolution plus the vignette in an eighth-size texture.
void BM_MatrixVortexFullIntensity(benchmark::State& state) {
    QImage image = frameImage();
    QImage vignette(kLogical / 8, QImage::Format_ARGB32_Premultiplied);
    double tau = 0.0;
    for (auto _ : state) {
        const velmora::effects::VortexFrame frame{QSizeF(kLogical), tau, 1.0, 1.0, 7};
        vignette.fill(Qt::transparent);
        QPainter small(&vignette);
        small.scale(1.0 / 8.0, 1.0 / 8.0);
        velmora::effects::paintVortexVignette(small, frame);
        small.end();
        image.fill(Qt::transparent);
        QPainter painter(&image);
        velmora::effects::paintVortexGlyphs(painter, frame, kVortexColor);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        benchmark::DoNotOptimize(vignette.constBits());
        tau += 1.0 / 60.0;
    }
}
BENCHMARK(BM_MatrixVortexFullIntensity)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The scene-graph path's share of the UI thread: the triangles of one frame.
void BM_MatrixVortexMeshBuild(benchmark::State& state) {
    const auto atlas = velmora::effects::VortexGlyphAtlas::forPixelRatio(kRatio);
    velmora::effects::VortexMesh mesh;
    double tau = 0.0;
    for (auto _ : state) {
        const velmora::effects::VortexFrame frame{QSizeF(kLogical), tau, 1.0, 1.0, 7};
        velmora::effects::buildVortexMesh(frame, kVortexColor, *atlas, mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
        tau += 1.0 / 60.0;
    }
    state.counters["glyphs"] = mesh.glyphQuads;
    state.counters["vertices"] = static_cast<double>(mesh.vertices.size());
}
BENCHMARK(BM_MatrixVortexMeshBuild)->Unit(benchmark::kMillisecond);

// The overlay as it was drawn before it moved to scene-graph geometry, kept
// here to compare frames: the glyph layer painted with QPainter into an item
// texture of the full 2560 x 1600 pixels every frame, over the vignette painted
// once into an eighth-size texture.
class PaintedVortexLayer : public QQuickPaintedItem {
public:
    PaintedVortexLayer(QQuickItem* parent, bool vignette)
        : QQuickPaintedItem(parent), _vignette(vignette) {
        setAntialiasing(true);
        if (vignette) {
            setTextureSize(kLogical / 8);
            setSmooth(true);
        }
    }
    void setTau(double tau) {
        _tau = tau;
        update();
    }
    void paint(QPainter* painter) override {
        const velmora::effects::VortexFrame frame{size(), _tau, 1.0, 1.0, 7};
        if (_vignette) {
            velmora::effects::paintVortexVignette(*painter, frame);
        } else {
            velmora::effects::paintVortexGlyphs(*painter, frame, kVortexColor);
        }
    }

private:
    bool _vignette;
    double _tau = 0.0;
};

// Puts the content of a frame under the window's root item and returns what
// moves it to time tau.
using Populate = std::function<std::function<void(double)>(QQuickItem* root)>;

// A Qt Quick window rendered offscreen through QQuickRenderControl into a
// 2560 x 1600 texture on the machine's GL driver (Mesa llvmpipe here). A frame
// is polish, sync (node updates), render and glFinish, so the driver's fill is
// inside the measured time.
class SceneGraphFrame {
public:
    explicit SceneGraphFrame(const Populate& populate) {
        _context.setFormat(QSurfaceFormat::defaultFormat());
        if (!_context.create()) {
            return;
        }
        _surface.setFormat(_context.format());
        _surface.create();
        if (!_context.makeCurrent(&_surface)) {
            return;
        }
        _control = std::make_unique<QQuickRenderControl>();
        _window = std::make_unique<QQuickWindow>(_control.get());
        _window->setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(&_context));
        _window->resize(kLogical);
        _window->contentItem()->setSize(QSizeF(kLogical));
        _window->setColor(QColor(0x101820));
        if (!_control->initialize()) {
            return;
        }
        _gl = _context.functions();
        _gl->glGenTextures(1, &_texture);
        _gl->glBindTexture(GL_TEXTURE_2D, _texture);
        _gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        _gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const QSize pixels = kLogical * 2;
        _gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width(), pixels.height(), 0, GL_RGBA,
                          GL_UNSIGNED_BYTE, nullptr);
        QQuickRenderTarget target = QQuickRenderTarget::fromOpenGLTexture(_texture, pixels);
        target.setDevicePixelRatio(kRatio);
        _window->setRenderTarget(target);
        if (populate) {
            _step = populate(_window->contentItem());
        }
        _ready = true;
    }

    ~SceneGraphFrame() {
        if (_ready) {
            _context.makeCurrent(&_surface);
            _gl->glDeleteTextures(1, &_texture);
        }
        _window.reset();
        _control.reset();
    }

    bool ready() const { return _ready; }
    double pixelRatio() const { return _window->effectiveDevicePixelRatio(); }

    void render(double tau) {
        if (_step) {
            _step(tau);
        }
        _control->polishItems();
        _control->beginFrame();
        _control->sync();
        _control->render();
        _control->endFrame();
        _context.makeCurrent(&_surface);
        _gl->glFinish();
    }

private:
    QOpenGLContext _context;
    QOffscreenSurface _surface;
    std::unique_ptr<QQuickRenderControl> _control;
    std::unique_ptr<QQuickWindow> _window;
    QOpenGLFunctions* _gl = nullptr;
    GLuint _texture = 0;
    std::function<void(double)> _step;
    bool _ready = false;
};

void runSceneGraphFrames(benchmark::State& state, const Populate& populate) {
    SceneGraphFrame frame(populate);
    if (!frame.ready()) {
        state.SkipWithError("no OpenGL context for Qt Quick (run under Xvfb with DISPLAY set)");
        return;
    }
    double tau = 0.0;
    for (int i = 0; i < 5; ++i) { // first frames upload the atlas and build pipelines
        frame.render(tau);
        tau += 1.0 / 60.0;
    }
    for (auto _ : state) {
        frame.render(tau);
        tau += 1.0 / 60.0;
    }
    state.counters["dpr"] = frame.pixelRatio();
}

std::function<void(double)> addVortex(QQuickItem* root) {
    auto* vortex = new velmora::MatrixVortex(root);
    vortex->setSize(QSizeF(kLogical));
    vortex->setColor(kVortexColor);
    vortex->setSeed(7);
    vortex->setIntensity(1.0);
    return [vortex](double tau) { vortex->setFixedTime(tau); };
}

std::function<void(double)> addPaintedVortex(QQuickItem* root) {
    auto* vignette = new PaintedVortexLayer(root, true);
    vignette->setSize(QSizeF(kLogical));
    auto* glyphs = new PaintedVortexLayer(root, false);
    glyphs->setSize(QSizeF(kLogical));
    return [glyphs](double tau) { glyphs->setTau(tau); };
}

// The background alone: what a frame costs without any overlay.
void BM_SceneGraphFrameEmpty(benchmark::State& state) {
    runSceneGraphFrames(state, {});
}
// The scene-graph vortex at full intensity.
void BM_SceneGraphFrameMatrixVortex(benchmark::State& state) {
    runSceneGraphFrames(state, addVortex);
}
// The former painted layers, for comparison.
void BM_SceneGraphFramePaintedVortex(benchmark::State& state) {
    runSceneGraphFrames(state, addPaintedVortex);
}

// Time is wall time per frame. CPU is the benchmark thread's, which here is
// the UI thread and the render thread in one; the process_cpu runs add the
// CPU of every thread, the driver's rasteriser threads included.
void sceneGraphRuns(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
}
BENCHMARK(BM_SceneGraphFrameEmpty)->Apply(sceneGraphRuns);
BENCHMARK(BM_SceneGraphFrameMatrixVortex)->Apply(sceneGraphRuns);
BENCHMARK(BM_SceneGraphFramePaintedVortex)->Apply(sceneGraphRuns);
BENCHMARK(BM_SceneGraphFrameEmpty)
    ->Name("BM_SceneGraphFrameEmpty/process_cpu")
    ->Apply(sceneGraphRuns)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_SceneGraphFrameMatrixVortex)
    ->Name("BM_SceneGraphFrameMatrixVortex/process_cpu")
    ->Apply(sceneGraphRuns)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_SceneGraphFramePaintedVortex)
    ->Name("BM_SceneGraphFramePaintedVortex/process_cpu")
    ->Apply(sceneGraphRuns)
    ->MeasureProcessCPUTime();

void BM_JuiceConfettiBurst(benchmark::State& state) {
    QImage image = frameImage();
    const auto pieces = velmora::effects::makeConfettiBurst(
        3, {QColor(0xFF3366), QColor(0x33CCFF), QColor(0x9B5CFF)}, 80);
    const QPointF origin(kLogical.width() / 2.0, 0.0);
    // Walk the whole burst: one benchmark iteration is one frame of it.
    int frame = 0;
    constexpr int kFrames = 114; // 1900 ms at 60 Hz
    for (auto _ : state) {
        const double p = (frame % kFrames + 0.5) / kFrames;
        image.fill(Qt::transparent);
        QPainter painter(&image);
        velmora::effects::paintConfetti(painter, QSizeF(kLogical), pieces, origin, p);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        ++frame;
    }
}
BENCHMARK(BM_JuiceConfettiBurst)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ClearOnly(benchmark::State& state) {
    QImage image = frameImage();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // With a display (Xvfb) the scene-graph frames get a GL context; without
    // one only the painter benchmarks run.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // Windows at device pixel ratio 2, as the painter frames are.
    qputenv("QT_SCALE_FACTOR", "2");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
