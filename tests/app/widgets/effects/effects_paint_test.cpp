/*
 * Checks the vortex, confetti and impact-burst effects at two levels: the plain paint functions
 * fed with fixed seeds and progress values, and the items that drive them from a running clock.
 * Both paths end in render(), which paints into an off-screen image that the tests compare whole
 * or through a count of painted pixels. Item clocks advance only as events are processed, so a
 * test pumps the event loop where it needs time to pass and relies on a still clock elsewhere. The
 * reduced-motion setting is shared by the whole process, so the fixture resets it around each
 * test.
 */
#include "app/widgets/effects/confetti_burst.h"
#include "app/widgets/effects/confetti_painter.h"
#include "app/widgets/effects/impact_burst.h"
#include "app/widgets/effects/impact_burst_geometry.h"
#include "app/widgets/effects/impact_burst_painter.h"
#include "app/widgets/effects/juice_confetti.h"
#include "app/widgets/effects/matrix_vortex.h"
#include "app/widgets/effects/vortex_glyph_cache.h"
#include "app/widgets/effects/vortex_painter.h"
#include "engine/platform_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

void qml_register_types_Velmora_App();

namespace velmora {
namespace {

constexpr QSize kArea(320, 200);

// The image holds size times ratio pixels, while the painter keeps working in logical units: 320 x
// 200 at ratio 2 gives 640 x 400 pixels, yet the drawing code still sees a 320 x 200 area. The
// transparent fill matters because paintedPixels() counts whatever is not zero.
QImage render(const std::function<void(QPainter&)>& draw, QSize size = kArea, double ratio = 1.0) {
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    return image;
}

int paintedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // In a premultiplied format a fully transparent pixel has zero colour channels too, so
            // a non-zero value means that something visible was left there, however faint.
            count += line[x] != 0 ? 1 : 0;
        }
    }
    return count;
}

void processEventsFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    // Runs for at least the given time and may overshoot, so callers should check bounds rather
    // than exact clock values. The short sleep keeps the loop from spinning at full load.
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

class EffectsPaintTest : public ::testing::Test {
protected:
    void SetUp() override { engine::PlatformSettings::instance().setReducedMotion(false); }
    // Runs even when an ASSERT leaves the test early, so a test that turns reduced motion on
    // cannot blank the pictures of the next one.
    void TearDown() override { engine::PlatformSettings::instance().setReducedMotion(false); }

    // Calls paint() directly, without a window or scene. The image takes its size from the item,
    // so setSize() has to come first.
    template <typename Item>
    QImage renderItem(Item& item, double ratio = 1.0) {
        return render([&](QPainter& p) { item.paint(&p); }, item.size().toSize(), ratio);
    }
};

TEST_F(EffectsPaintTest, VortexSameSeedAndTimeSamePicture) {
    const QColor green(0x39FF88);
    const auto frameAt = [](std::int64_t seed, double tau) {
        return effects::VortexFrame{QSizeF(kArea), tau, 1.0, 1.0, seed};
    };
    const auto draw = [&](effects::VortexFrame frame) {
        return render([&](QPainter& p) { effects::paintVortex(p, frame, green); }, kArea, 2.0);
    };
    const QImage first = draw(frameAt(7, 1.25));
    EXPECT_GT(paintedPixels(first), 1000);
    EXPECT_EQ(first, draw(frameAt(7, 1.25)));
    EXPECT_NE(first, draw(frameAt(7, 1.30)));
    EXPECT_NE(first, draw(frameAt(8, 1.25)));
    // One colour at one ratio never needs more than 35 x 8 x 2 laid-out glyphs.
    for (double tau = 0.0; tau < 3.0; tau += 0.1) {
        // About thirty moments of the same animation, all with one colour and one ratio, give the
        // glyph cache plenty of chances to outgrow its limit. The cache is a shared instance, so
        // the draws above count as well.
        draw(frameAt(7, tau));
    }
    EXPECT_LE(effects::VortexGlyphCache::instance().size(), 560);
}

TEST_F(EffectsPaintTest, VortexItemDrawsOnlyWhileOnAndNeverUnderReducedMotion) {
    MatrixVortex vortex;
    vortex.setSize(QSizeF(kArea));
    vortex.setColor(QColor(0x39FF88));
    vortex.setSeed(7);
    // 0.004 and 0.005 sit on either side of the switch-on threshold: the first leaves the item
    // stopped and blank, the second starts it.
    vortex.setIntensity(0.004);
    EXPECT_FALSE(vortex.running());
    EXPECT_EQ(paintedPixels(renderItem(vortex)), 0);

    vortex.setIntensity(0.005);
    EXPECT_TRUE(vortex.running());
    EXPECT_EQ(vortex.streamCount(), 10);
    vortex.setIntensity(3.0);
    EXPECT_EQ(vortex.streamCount(), 34);
    const QImage shown = renderItem(vortex);
    EXPECT_GT(paintedPixels(shown), 500);
    EXPECT_EQ(shown, renderItem(vortex)); // no frame went by: the same picture

    engine::PlatformSettings::instance().setReducedMotion(true);
    EXPECT_EQ(paintedPixels(renderItem(vortex)), 0);
    EXPECT_EQ(vortex.streamCount(), 0);
    EXPECT_TRUE(vortex.running()); // the clock runs on unseen
}

TEST_F(EffectsPaintTest, VortexClockRestartsFromZeroAfterAPause) {
    MatrixVortex vortex;
    vortex.setSize(QSizeF(kArea));
    vortex.setIntensity(1.0);
    processEventsFor(120);
    const double before = vortex.elapsed();
    EXPECT_GT(before, 0.05);
    vortex.setIntensity(0.0);
    EXPECT_FALSE(vortex.running());
    vortex.setIntensity(1.0);
    EXPECT_TRUE(vortex.running());
    EXPECT_LT(vortex.elapsed(), before);
    // No events are processed after the restart, so the clock should still read almost zero. The
    // fixed bound is stricter than the comparison with the earlier reading, which a clock that
    // merely lost some time would also pass.
    EXPECT_LT(vortex.elapsed(), 0.01);
}

TEST_F(EffectsPaintTest, ConfettiSameTriggerSamePicture) {
    const QList<QColor> colors{QColor(0xFF3366), QColor(0x33CCFF)};
    const auto pieces = effects::makeConfettiBurst(3, colors, 80);
    const QPointF origin(kArea.width() / 2.0, 0.0);
    const auto draw = [&](const std::vector<effects::ConfettiParticle>& set, double p) {
        return render([&](QPainter& painter) { effects::paintConfetti(painter, QSizeF(kArea), set, origin, p); },
                      kArea, 2.0);
    };
    const QImage mid = draw(pieces, 0.4);
    EXPECT_GT(paintedPixels(mid), 500);
    EXPECT_EQ(mid, draw(effects::makeConfettiBurst(3, colors, 80), 0.4));
    EXPECT_NE(mid, draw(effects::makeConfettiBurst(4, colors, 80), 0.4));
    EXPECT_EQ(paintedPixels(draw(pieces, 0.0)), 0);
    EXPECT_EQ(paintedPixels(draw(pieces, 0.999)), 0); // fully clear before the clock ends
}

TEST_F(EffectsPaintTest, ConfettiItemBurstsOnChangeAndHidesUnderReducedMotion) {
    JuiceConfetti confetti;
    confetti.setSize(QSizeF(kArea));
    confetti.setColors({QColor(0xFF3366)});
    // On an item built directly in C++ the first trigger already starts a burst, unlike a trigger
    // given as an initial value in QML, which the last test covers.
    confetti.setTrigger(3);
    EXPECT_TRUE(confetti.running());
    const auto expected = effects::makeConfettiBurst(3, {QColor(0xFF3366)}, 80);
    // A size mismatch has to stop the test here, before front() and back() are read from both
    // lists.
    ASSERT_EQ(confetti.pieces().size(), expected.size());
    EXPECT_EQ(confetti.pieces().front().velocity, expected.front().velocity);
    EXPECT_EQ(confetti.pieces().back().color, expected.back().color);

    engine::PlatformSettings::instance().setReducedMotion(true);
    confetti.setTrigger(4);
    EXPECT_TRUE(confetti.running());
    processEventsFor(300);
    // Confetti at progress 0 paints nothing anyway, so the clock must be shown to have moved
    // before the blank picture can be put down to reduced motion.
    EXPECT_GT(confetti.progress(), 0.0);
    EXPECT_EQ(paintedPixels(renderItem(confetti)), 0);
}

TEST_F(EffectsPaintTest, ImpactSameSeedSamePicture) {
    const QColor gold(0xFFD469);
    const auto draw = [&](std::int64_t seed, double p) {
        const auto frame = effects::impactBurstFrame(seed, QSizeF(kArea), QPointF(160, 100), p);
        return render([&](QPainter& painter) { effects::paintImpactBurst(painter, frame, gold); }, kArea, 2.0);
    };
    const QImage early = draw(14715, 0.3);
    EXPECT_GT(paintedPixels(early), 500);
    EXPECT_EQ(early, draw(14715, 0.3));
    EXPECT_NE(early, draw(effects::impactSeed(3), 0.3));
    EXPECT_EQ(paintedPixels(draw(14715, 1.0)), 0);
}

TEST_F(EffectsPaintTest, ImpactItemSeedsFromTriggerAndKeepsRunningOnANewDuration) {
    ImpactBurst burst;
    burst.setSize(QSizeF(kArea));
    burst.setDuration(420);
    burst.setTrigger(2);
    EXPECT_EQ(burst.seed(), 14715);
    EXPECT_TRUE(burst.running());
    processEventsFor(60);
    const double progress = burst.progress();
    burst.setDuration(760);
    EXPECT_TRUE(burst.running());
    // With 60 ms gone, progress is about 0.14 of 420 ms but only about 0.08 of 760 ms. A burst
    // that kept its old share instead of its elapsed time could still pass, since equality is
    // allowed.
    EXPECT_LE(burst.progress(), progress + 1e-9); // the same time is a smaller share of a longer burst
    EXPECT_GT(paintedPixels(renderItem(burst)), 0);

    engine::PlatformSettings::instance().setReducedMotion(true);
    burst.setTrigger(3);
    processEventsFor(60);
    EXPECT_EQ(paintedPixels(renderItem(burst)), 0);
}

TEST_F(EffectsPaintTest, FirstTriggerOfAnElementIsNoBurst) {
    // The types must be registered before the component is compiled, or its import of Velmora.App
    // cannot be resolved.
    qml_register_types_Velmora_App();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Velmora.App
        Item {
            width: 320; height: 200
            property alias confetti: confetti
            property alias burst: burst
            JuiceConfetti { id: confetti; anchors.fill: parent; trigger: 5 }
            ImpactBurst { id: burst; anchors.fill: parent; trigger: 5 }
        }
    )",
                      QUrl());
    // The test owns the root, and its children go with it. Being declared after the engine, it is
    // destroyed first.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* confetti = root->property("confetti").value<JuiceConfetti*>();
    auto* burst = root->property("burst").value<ImpactBurst*>();
    ASSERT_TRUE(confetti && burst);
    EXPECT_FALSE(confetti->running());
    EXPECT_TRUE(confetti->pieces().empty());
    EXPECT_FALSE(burst->running());
    EXPECT_EQ(burst->seed(), 0);
    // Going from 5 to 6 is a real change on a finished element, so both effects now start.
    confetti->setTrigger(6);
    burst->setTrigger(6);
    EXPECT_TRUE(confetti->running());
    EXPECT_TRUE(burst->running());
}

} // namespace
} // namespace velmora
