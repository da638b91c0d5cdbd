// History writes and share card rendering, the two service paths a player
// waits on after a decision.
#include "app/services/history_service.h"
#include "app/services/share_card_painter.h"
#include "app/services/share_card_service.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace velmora;

// Times one write to a history that has already taken kMaxEntries entries; the filling loop runs
// before the timed one and isn't measured. The fake preferences are never passed to the service,
// yet the entries turn up in them, so they must be alive while it writes.
void BM_AddEntryOnFullHistory(benchmark::State& state) {
    testing::FakePreferences prefs;
    HistoryService history;
    const QStringList options{QStringLiteral("Pizza"), QStringLiteral("Ramen"),
                              QStringLiteral("Tacos")};
    for (int i = 0; i < HistoryService::kMaxEntries; ++i) {
        testing::runTask(
            history.addEntry(QStringLiteral("wheel"), QStringLiteral("Pizza"), options));
    }
    for (auto _ : state) {
        testing::runTask(
            history.addEntry(QStringLiteral("wheel"), QStringLiteral("Ramen"), options));
    }
    // Size of the stored text in UTF-8 bytes, read once after the last timed write.
    state.counters["stored_bytes"] =
        double(prefs.values.value(HistoryService::kEntriesKey).toString().toUtf8().size());
}
BENCHMARK(BM_AddEntryOnFullHistory)->Unit(benchmark::kMicrosecond);

// The pure part of addEntry: decode, repair check and encode of 50 entries.
void BM_DecodeEncodeFullHistory(benchmark::State& state) {
    testing::FakePreferences prefs;
    HistoryService history;
    for (int i = 0; i < HistoryService::kMaxEntries; ++i) {
        testing::runTask(history.addEntry(QStringLiteral("coin"), QStringLiteral("HEADS")));
    }
    // Fetched and converted once, so the loop measures neither the preferences nor the change of
    // string type.
    const std::string stored =
        prefs.values.value(HistoryService::kEntriesKey).toString().toStdString();
    for (auto _ : state) {
        const DecodedHistory decoded = decodeHistory(stored);
        benchmark::DoNotOptimize(encodeHistory(decoded.entries));
    }
}
BENCHMARK(BM_DecodeEncodeFullHistory)->Unit(benchmark::kMicrosecond);

// Fixed content with flat-coloured pictures, so that the card benchmarks draw the same card
// without loading files.
ShareCardPainter::Input cardInput() {
    ShareCardPainter::Input input;
    input.content.title = QStringLiteral("Wheel Spin");
    input.content.result = QStringLiteral("Late-night ramen with the whole crew");
    input.content.detail = QStringLiteral("8 options · spun twice");
    input.content.eyebrow = QStringLiteral("Neon");
    input.content.stats = {QStringLiteral("STREAK 3"), QStringLiteral("8 SLICES")};
    input.colors = ShareCardColors::fromList({QColor(0xFF00E5FF), QColor(0xFFFF4081)});
    QImage logo(512, 512, QImage::Format_ARGB32_Premultiplied);
    logo.fill(QColor(0xFF7C4DFF));
    input.logo = logo;
    QImage scene(1200, 800, QImage::Format_ARGB32_Premultiplied);
    scene.fill(QColor(0xFF224466));
    input.featureImage = scene;
    // Taken from the image itself, so a change of its size above carries over.
    input.content.featureImageSize = QSizeF(scene.size());
    return input;
}

// The input is built outside the loop, which leaves only the painting in the measured time.
void BM_RenderCard(benchmark::State& state) {
    const auto input = cardInput();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ShareCardPainter::render(input));
    }
}
BENCHMARK(BM_RenderCard)->Unit(benchmark::kMillisecond);

// The card as the service writes it, and at other zlib efforts and pixel
// formats for comparison; "bytes" is the file size.
void BM_RenderAndEncodeCard(benchmark::State& state) {
    const auto input = cardInput();
    const int quality = int(state.range(0));
    const bool opaque = state.range(1) != 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        // A new array for each pass, so the size is that of one file and the cost of growing the
        // buffer counts.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage card = ShareCardPainter::render(input);
        if (opaque) {
            card = ShareCardService::encodableCard(card);
        }
        card.save(&buffer, "PNG", quality);
        bytes = png.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
// Each pair is the PNG quality and whether the card goes through encodableCard first. The first
// pair saves the card just as it was painted; a lower quality asks zlib for more effort.
BENCHMARK(BM_RenderAndEncodeCard)
    ->Args({90, 0})
    ->Args({ShareCardService::kPngQuality, 1})
    ->Args({50, 1})
    ->Args({20, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

// The platform must be set before QGuiApplication is constructed, as that is when Qt chooses it;
// offscreen needs no display. The application object stays alive through all the runs because the
// painting depends on it for fonts.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
