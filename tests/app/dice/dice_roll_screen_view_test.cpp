// The dice roll page in a real window with the shell's GL surface behind its
// table, opened from home through the set-up page, then shown at a narrow
// (deck under the arena) and a compact (short, deck beside) window size: the
// arena and the deck do not overlap, every deck control lies inside the
// window, and the 3D dice are drawn. Writes dice_roll_narrow.png and
// dice_roll_compact.png.
#include "app/dice/dice3d_stage.h"
#include "app/services/analytics_service.h"
#include "app/services/device_id_service.h"
#include "app/services/share_card_service.h"
#include "app/ui/share/share_button_state.h"
#include "engine/plugin_registry.h"
#include "shell/plugins/gl_surface_host.h"
#include "support/run_task.h"
#include "tests/app/home/screen_harness.h"

#include <QQuickItem>
#include <QHash>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using velmora::testing::ScreenHarness;

namespace velmora {
namespace {

class DiceRollScreenView : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceIdService ids;
        velmora::testing::runTask(analytics.initialize(ids));
        AnalyticsService::setInstance(&analytics);
        glHost = std::make_unique<shell::GlSurfaceHost>(
            registry.registrarForPlugin(QStringLiteral("GlSurfacePlugin")));
        harness.loadApp(1280, 800);
        harness.window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(harness.window()));
        clickNamed(QStringLiteral("home_card_tap_dice"));
        harness.settle(450);
        clickNamed(QStringLiteral("dice_preset_2d6"));
        clickNamed(QStringLiteral("dice_throw_wide"));
        harness.settle(450);
        stage = qobject_cast<Dice3dStage*>(harness.find(QStringLiteral("dice_stage")));
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(harness.waitUntil([&] { return stage->property("stageReady").toBool(); }, 30000));
    }
    void TearDown() override { AnalyticsService::setInstance(nullptr); }

    void clickNamed(const QString& name) { ASSERT_TRUE(harness.clickVisible(name)) << name.toStdString(); }

    // Distinct colours in an image: a blank view has one or two.
    static int colours(const QImage& image) {
        QSet<QRgb> found;
        for (int y = 0; y < image.height(); y += 6) {
            for (int x = 0; x < image.width(); x += 6) {
                found.insert(image.pixel(x, y) & 0xFFF0F0F0);
            }
        }
        return static_cast<int>(found.size());
    }
    int frameColours() const { return colours(stage->latestFrame()); }

    // Shows the page at a size and checks the arena, the deck and its controls.
    void checkLayout(int width, int height, bool deckBeside, const char* shot) {
        SCOPED_TRACE(shot);
        harness.resize(width, height);
        harness.settle(700);
        // With a result shown, the deck is at its fullest.
        clickNamed(QStringLiteral("dice_roll_button"));
        ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem(QStringLiteral("dice_hero")) != nullptr; }, 30000));
        harness.settle(900);
        QObject* page = harness.find(QStringLiteral("diceRollScreen"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->property("side").toBool(), deckBeside);
        QQuickItem* arena = harness.visibleItem(QStringLiteral("dice_arena"));
        QQuickItem* deck = harness.visibleItem(QStringLiteral("dice_deck"));
        ASSERT_NE(arena, nullptr);
        ASSERT_NE(deck, nullptr);
        const QRectF window(QPointF(0, 0), QSizeF(harness.window()->size()));
        const QRectF arenaRect = ScreenHarness::windowRect(arena);
        const QRectF deckRect = ScreenHarness::windowRect(deck);
        EXPECT_FALSE(arenaRect.intersects(deckRect));
        EXPECT_GE(arenaRect.height(), 120.0);
        EXPECT_GE(arenaRect.width(), 200.0);
        for (const char* name : {"dice_deck", "dice_eyebrow", "dice_hero", "dice_roll_button", "dice_change_set"}) {
            QQuickItem* item = harness.visibleItem(QString::fromLatin1(name));
            ASSERT_NE(item, nullptr) << name;
            const QRectF rect = ScreenHarness::windowRect(item);
            EXPECT_TRUE(window.contains(rect)) << name;
            EXPECT_TRUE(deckRect.adjusted(-1, -1, 1, 1).contains(rect)) << name;
        }
        // The share button, shown with the result, covers none of the deck's controls.
        QQuickItem* fab = harness.visibleItem(QStringLiteral("dice_share"));
        ASSERT_NE(fab, nullptr);
        for (const char* name : {"dice_roll_button", "dice_change_set"}) {
            EXPECT_FALSE(ScreenHarness::windowRect(fab).intersects(
                ScreenHarness::windowRect(harness.visibleItem(QString::fromLatin1(name)))))
                << name;
        }
        ASSERT_TRUE(harness.waitUntil([&] { return frameColours() > 6; }, 10000));
        harness.window()->grabWindow().save(QStringLiteral(VELMORA_SCREENSHOT_DIR "/") + QString::fromLatin1(shot));
    }

    engine::PluginRegistry registry;
    std::unique_ptr<shell::GlSurfaceHost> glHost;
    AnalyticsService analytics;
    ScreenHarness harness;
    Dice3dStage* stage = nullptr;
};

TEST_F(DiceRollScreenView, NarrowWindowPutsTheDeckUnderTheArena) {
    checkLayout(420, 820, false, "dice_roll_narrow.png");
}

TEST_F(DiceRollScreenView, ShortWideWindowKeepsACompactDeckBeside) {
    checkLayout(900, 460, true, "dice_roll_compact.png");
}

TEST_F(DiceRollScreenView, ShareCardCapturesTheDiceInTheMiddleOfTheArena) {
    ASSERT_TRUE(harness.waitUntil([&] { return frameColours() > 6; }, 10000));
    harness.settle(300);
    auto* fab = harness.find(QStringLiteral("dice_share"));
    ASSERT_NE(fab, nullptr);
    auto* share = qobject_cast<ShareButtonState*>(fab->property("shareState").value<QObject*>());
    ASSERT_NE(share, nullptr);
    const ShareRequest request = share->request();
    ASSERT_TRUE(bool(request.captureWidget));
    const QImage card = velmora::testing::runTask(request.captureWidget());
    ASSERT_FALSE(card.isNull());
    QQuickItem* arena = harness.visibleItem(QStringLiteral("dice_arena"));
    ASSERT_NE(arena, nullptr);
    // 0.6 x 0.5 of the arena rendered at twice its size.
    EXPECT_NEAR(card.width(), 2 * arena->width() * 0.6, 1.5);
    EXPECT_NEAR(card.height(), 2 * arena->height() * 0.5, 1.5);
    // The dice and the lit table, not a flat fill: many colours, none covering almost all.
    EXPECT_GT(colours(card), 12);
    QHash<QRgb, int> counts;
    int samples = 0;
    for (int y = 0; y < card.height(); y += 4) {
        for (int x = 0; x < card.width(); x += 4, ++samples) {
            ++counts[card.pixel(x, y) & 0xFFF0F0F0];
        }
    }
    int largest = 0;
    for (int n : counts) {
        largest = std::max(largest, n);
    }
    EXPECT_LT(largest, samples * 9 / 10);
    card.save(QStringLiteral(VELMORA_SCREENSHOT_DIR "/dice_share_capture.png"));
}

} // namespace
} // namespace velmora
