#include "app/widgets/effects/confetti_burst.h"
#include "app/widgets/effects/confetti_painter.h"
#include "app/widgets/effects/vortex_painter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

// One frame as the painted items draw it: a cleared 1280 x 800 logical area at
// device pixel ratio 2 (a 2560 x 1600 image), then the effect's paint.

namespace {

constexpr QSize kLogical(1280, 800);
constexpr double kRatio = 2.0;

QImage frameImage() {
    QImage image(kLogical * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kRatio);
    return image;
}

// Both layers of the overlay: the glyph layer at full resolution and the
// vignette in its eighth-size texture.
void BM_MatrixVortexFullIntensity(benchmark::State& state) {
    QImage image = frameImage();
    QImage vignette(kLogical / 8, QImage::Format_ARGB32_Premultiplied);
    const QColor color(0x39FF88);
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
        velmora::effects::paintVortexGlyphs(painter, frame, color);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        benchmark::DoNotOptimize(vignette.constBits());
        tau += 1.0 / 60.0;
    }
}
BENCHMARK(BM_MatrixVortexFullIntensity)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
