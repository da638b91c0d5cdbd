// Plays a quest roll to its end in the real Velmora program under X: the hero,
// the start and the approach with the pointer, every turn after the first
// with the keyboard, until the history holds the finished quest. Grabs the 3D
// battle on the way (docs/screenshots/quest_battle.png).
#include "app/home/screen_harness.h"
#include "e2e/e2e_layout.h"
#include "e2e/velmora_x_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

void qml_register_types_Velmora_App();

namespace {

using velmora::testing::ScreenHarness;
using velmora::testing::storedHistory;
using velmora::testing::VelmoraProcess;
using velmora::testing::XSession;
using velmora::testing::XWindow;

constexpr unsigned kReturnKeysym = 0xff0d;

QPoint centreOf(ScreenHarness& harness, const QString& name) { return velmora::testing::centreOfShown(harness, name); }

QRect rectOf(ScreenHarness& harness, const QString& name) {
    QQuickItem* item = nullptr;
    harness.waitUntil([&] { return (item = harness.visibleItem(name)) != nullptr; });
    return item ? ScreenHarness::windowRect(item).toRect() : QRect();
}

// How far a picture is from one flat colour: the share of pixels that differ
// from the average by more than a few levels.
double varied(const QImage& image) {
    if (image.isNull()) {
        return 0;
    }
    const QImage small = image.scaled(64, 32).convertToFormat(QImage::Format_RGB32);
    long sum[3] = {0, 0, 0};
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const QRgb p = small.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
        }
    }
    const int n = small.width() * small.height();
    int differing = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const QRgb p = small.pixel(x, y);
            differing += std::abs(qRed(p) - sum[0] / n) + std::abs(qGreen(p) - sum[1] / n) +
                             std::abs(qBlue(p) - sum[2] / n) > 24;
        }
    }
    return static_cast<double>(differing) / n;
}

} // namespace

TEST(VelmoraQuest, AQuestPlayedWithPointerAndKeysEndsInTheHistory) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    XSession x;
    ASSERT_TRUE(x.isConnected());
    VelmoraProcess velmora(config.path());
    std::optional<XWindow> window = x.waitForWindow(QStringLiteral("Velmora"), 30000);
    ASSERT_TRUE(window.has_value()) << velmora.drain().toStdString();
    QTest::qWait(1500);

    // Where the controls stand at this window size, from the same views laid
    // out here; this layout window closes before the program gets the pointer.
    QPoint hub, tile, hero, start, dare, panel;
    QRect stage;
    {
        ScreenHarness layout;
        layout.loadApp(window->geometry.width(), window->geometry.height());
        hub = centreOf(layout, QStringLiteral("home_card_tap_time_wasters"));
        layout.click(layout.visibleItem(QStringLiteral("home_card_tap_time_wasters")));
        layout.settle(600);
        tile = centreOf(layout, QStringLiteral("timewasters_tile_quest_roll"));
        layout.click(layout.visibleItem(QStringLiteral("timewasters_tile_quest_roll")));
        layout.settle(600);
        hero = centreOf(layout, QStringLiteral("quest_hero_warden"));
        start = centreOf(layout, QStringLiteral("quest_start"));
        layout.click(layout.visibleItem(QStringLiteral("quest_start")));
        layout.settle(600);
        dare = centreOf(layout, QStringLiteral("quest_approach_dare"));
        panel = centreOf(layout, QStringLiteral("quest_die_panel"));
        stage = rectOf(layout, QStringLiteral("quest_battle_stage"));
    }
    ASSERT_GE(std::min({hub.x(), tile.x(), hero.x(), start.x(), dare.x(), panel.x()}), 0);
    ASSERT_FALSE(stage.isEmpty());
    QTest::qWait(500);

    const auto click = [&](QPoint at, int waitMs) {
        x.click(*window, at);
        QTest::qWait(waitMs);
    };
    click(hub, 1200);
    click(tile, 1500);
    click(hero, 500);
    click(start, 1500);
    click(dare, 600);
    // Wait for the dice table, then the first roll with the pointer (which
    // also gives the panel the keyboard); the rest with Return.
    QTest::qWait(3000);
    click(panel, 300);

    QElapsedTimer clock;
    clock.start();
    bool shot = false;
    nlohmann::json history;
    while (clock.elapsed() < 240000) {
        history = storedHistory(config.path());
        if (!history.empty() && history[0]["type"] == "quest_roll") {
            break;
        }
        if (!shot && clock.elapsed() > 5000) {
            // A battle moment in 3D; the stage must show more than a flat colour.
            const QImage frame = x.grab(*window);
            if (varied(frame.copy(stage)) > 0.08) {
                frame.save(QStringLiteral(VELMORA_SCREENSHOT_DIR "/quest_battle.png"));
                shot = true;
            }
        }
        x.key(kReturnKeysym);
        QTest::qWait(700);
    }
    EXPECT_TRUE(shot) << "the battle stage stayed blank";
    ASSERT_FALSE(history.empty()) << velmora.drain().toStdString();
    EXPECT_EQ(history[0]["type"], "quest_roll");
    const QString result = QString::fromStdString(history[0]["result"].get<std::string>());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(Mythic Clear|Bright Clear|Scrappy Clear|Forced Retreat) - \\d+ renown$"))
                    .match(result)
                    .hasMatch())
        << result.toStdString();
    ASSERT_EQ(history[0]["options"].size(), 5u);
    EXPECT_EQ(history[0]["options"][0], "Lantern Warden");
    QTest::qWait(800);
    x.grab(*window).save(QStringLiteral(VELMORA_SCREENSHOT_DIR "/quest_complete.png"));

    bool finished = false;
    for (int attempt = 0; attempt < 15 && !finished; ++attempt) {
        x.requestClose(window->id);
        finished = velmora.process.waitForFinished(1000);
    }
    EXPECT_TRUE(finished);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No X display: the test needs one (scripts/test.sh starts Xvfb).\n");
        return 77;
    }
    QGuiApplication app(argc, argv);
    qml_register_types_Velmora_App();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    return RUN_ALL_TESTS();
}
