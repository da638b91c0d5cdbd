// The lucky ladder page in a real window with the shell's GL surface behind
// its dice table, opened from the home screen through the time-wasters hub:
// the keyboard, a click and a flick on the die panel roll real throws, the board and
// the 3D die are drawn mid-race (ladder_race.png), every control is reached
// with Tab, and a page closed during a round logs the race as abandoned and
// writes no history.
#include "app/dice/dice3d_stage.h"
#include "app/minigames/ladder/lucky_ladder_race_screen_state.h"
#include "app/services/analytics_service.h"
#include "app/services/device_id_service.h"
#include "app/services/history_service.h"
#include "engine/plugin_registry.h"
#include "shell/plugins/gl_surface_host.h"
#include "support/recording_analytics_sink.h"
#include "support/run_task.h"
#include "tests/app/home/screen_harness.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using velmora::testing::ScreenHarness;

namespace velmora {
namespace {

class LadderRaceScreen : public ::testing::Test {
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
        clickNamed(QStringLiteral("home_card_tap_time_wasters"));
        harness.settle(450);
        clickNamed(QStringLiteral("timewasters_tile_lucky_ladder"));
        harness.settle(450);
        QObject* page = harness.find(QStringLiteral("luckyLadderRaceScreen"));
        ASSERT_NE(page, nullptr);
        race = qobject_cast<LuckyLadderRaceScreenState*>(page->property("raceState").value<QObject*>());
        ASSERT_NE(race, nullptr);
        stage = qobject_cast<Dice3dStage*>(harness.find(QStringLiteral("ladder_dice_stage")));
        ASSERT_NE(stage, nullptr);
        sink.events.clear();
    }
    void TearDown() override { AnalyticsService::setInstance(nullptr); }

    void clickNamed(const QString& name) { ASSERT_TRUE(harness.clickVisible(name)) << name.toStdString(); }

    QString textOf(const QString& name) {
        QQuickItem* item = harness.visibleItem(name);
        return item ? item->property("text").toString() : QString();
    }

    // Distinct colours in the latest 3D frame: a blank view has one or two.
    // A blank or cleared surface has one or two colours; the table in any light
    // and from any angle has dozens (at least 40 in every run seen so far).
    static constexpr int kDrawnTableColours = 16;

    int frameColours() const {
        const QImage frame = stage->latestFrame();
        QSet<QRgb> colours;
        for (int y = 0; y < frame.height(); y += 6) {
            for (int x = 0; x < frame.width(); x += 6) {
                colours.insert(frame.pixel(x, y) & 0xFFF0F0F0);
            }
        }
        return static_cast<int>(colours.size());
    }

    std::vector<QString> eventNames() {
        QCoreApplication::processEvents();
        std::vector<QString> names;
        for (const AnalyticsEvent& event : sink.events) {
            names.push_back(event.name);
        }
        return names;
    }

    testing::RecordingAnalyticsSink sink;
    AnalyticsService analytics{&sink};
    engine::PluginRegistry registry;
    std::unique_ptr<shell::GlSurfaceHost> glHost;
    ScreenHarness harness;
    LuckyLadderRaceScreenState* race = nullptr;
    Dice3dStage* stage = nullptr;
};

TEST_F(LadderRaceScreen, KeyboardAndPointerRollTheDieAndTheBoardFollows) {
    EXPECT_EQ(textOf(QStringLiteral("ladder_message")), QStringLiteral("Race Fate to the top."));
    EXPECT_EQ(textOf(QStringLiteral("ladder_turn_text")), QStringLiteral("YOU"));
    EXPECT_FALSE(harness.visibleItem(QStringLiteral("ladder_turn_roll")));
    ASSERT_TRUE(harness.waitUntil([&] { return race->dieAvailable(); }, 20000));
    EXPECT_EQ(textOf(QStringLiteral("ladder_launch_text")), QStringLiteral("TAP / FLICK"));
    QQuickItem* panel = harness.visibleItem(QStringLiteral("ladder_die_panel"));
    ASSERT_NE(panel, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(panel);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name),
              QStringLiteral("Roll the Lucky Ladder die — tap or flick"));

    // The page hands the die panel the keyboard: Space throws.
    ASSERT_TRUE(harness.waitUntil([&] { return panel->hasActiveFocus(); }));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_TRUE(race->rolling());
    EXPECT_EQ(textOf(QStringLiteral("ladder_launch_text")), QStringLiteral("YOU ROLL"));
    QQuickItem* newRace = harness.visibleItem(QStringLiteral("ladder_new_race"));
    ASSERT_NE(newRace, nullptr);
    EXPECT_FALSE(newRace->isEnabled());
    ASSERT_TRUE(harness.waitUntil([&] { return !race->playerTurn(); }, 30000));
    EXPECT_EQ(textOf(QStringLiteral("ladder_launch_text")), QStringLiteral("FATE ROLLS"));
    ASSERT_TRUE(harness.waitUntil([&] { return !race->rolling() || race->finished(); }, 30000));
    EXPECT_EQ(race->playerRolls() >= 1 && race->fateRolls() >= 1, true);

    // A click on the die is a tap (once the die is the player's again).
    const auto playersDie = [&] { return race->playerTurn() && race->dieAvailable() && !race->rolling(); };
    ASSERT_TRUE(harness.waitUntil(playersDie, 30000));
    harness.click(panel);
    EXPECT_TRUE(race->rolling());
    ASSERT_TRUE(harness.waitUntil([&] { return !race->rolling() || race->finished(); }, 60000));
    EXPECT_GE(race->playerRolls(), 2);
    EXPECT_EQ(harness.visibleItem(QStringLiteral("ladder_turn_roll"))->property("text").toInt(),
              race->lastRoll());

    // Mid-race: the board, the markers, the toast and the die on its table.
    ASSERT_TRUE(harness.waitUntil([&] { return playersDie() || race->finished(); }, 30000));
    // Fate's toast can be gone within one poll once its marker has moved, so the
    // wait is for Fate's roll to be counted.
    const int fateRollsBefore = race->fateRolls();
    harness.click(panel);
    ASSERT_TRUE(harness.waitUntil(
        [&] { return race->fateRolls() > fateRollsBefore || race->finished(); }, 60000))
        << "player's turn " << race->playerTurn() << ", rolling " << race->rolling() << ", toast "
        << race->toastText().toStdString();
    harness.settle(300);
    EXPECT_GT(frameColours(), kDrawnTableColours) << "the 3D table is blank";
    const QImage shot = harness.window()->grabWindow();
    EXPECT_TRUE(shot.save(QStringLiteral(VELMORA_SCREENSHOT_DIR "/ladder_race.png")));
    ASSERT_TRUE(harness.waitUntil([&] { return !race->rolling() || race->finished(); }, 30000));

    // The wide, low landscape layout and the compact column.
    for (const auto& [size, name] : {std::pair{QSize(1000, 560), "landscape"},
                                     std::pair{QSize(420, 700), "compact"}}) {
        harness.resize(size.width(), size.height());
        harness.settle(900);
        // A loaded machine draws the resized surface late.
        EXPECT_TRUE(harness.waitUntil([&] { return frameColours() > kDrawnTableColours; }, 15000))
            << name << ": the 3D table is blank (view " << stage->width() << " x " << stage->height()
            << ", surface " << stage->surfacePixelSize().width() << " x "
            << stage->surfacePixelSize().height() << ", frame " << stage->latestFrame().width() << " x "
            << stage->latestFrame().height() << ", " << frameColours() << " colours, "
            << stage->frameCount() << " frames)";
        EXPECT_TRUE(harness.window()->grabWindow().save(
            QStringLiteral(VELMORA_SCREENSHOT_DIR "/ladder_race_%1.png").arg(QLatin1String(name))));
    }
}

TEST_F(LadderRaceScreen, GrabbingAndFlickingTheDieThrowsIt) {
    ASSERT_TRUE(harness.waitUntil([&] { return race->dieAvailable(); }, 20000));
    QQuickItem* panel = harness.visibleItem(QStringLiteral("ladder_die_panel"));
    ASSERT_NE(panel, nullptr);
    const QPoint start = panel->mapToScene(QPointF(panel->width() / 2, panel->height() * 0.8)).toPoint();
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, start);
    EXPECT_TRUE(race->holdingDie());
    EXPECT_TRUE(stage->rollPipeline().holding());
    EXPECT_EQ(textOf(QStringLiteral("ladder_launch_text")), QStringLiteral("POWER 18"));
    for (int step = 1; step <= 5; ++step) {
        QTest::qWait(12);
        QTest::mouseMove(harness.window(), start - QPoint(0, 25 * step));
    }
    EXPECT_NE(textOf(QStringLiteral("ladder_launch_text")), QStringLiteral("POWER 18"));
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, start - QPoint(0, 125));
    EXPECT_FALSE(race->holdingDie());
    EXPECT_TRUE(race->rolling());
    ASSERT_TRUE(harness.waitUntil([&] { return !race->rolling() || race->finished(); }, 60000));
    EXPECT_EQ(race->playerRolls(), 1);
}

TEST_F(LadderRaceScreen, TabReachesEveryControlAndTheRulesOpen) {
    QStringList reached;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        if (QQuickItem* focus = harness.window()->activeFocusItem()) {
            reached << focus->objectName();
        }
    }
    for (const char* name : {"ladder_rules", "ladder_new_race", "ladder_die_panel", "ladder_reset_view"}) {
        EXPECT_TRUE(reached.contains(QString::fromLatin1(name))) << name << " " << reached.join(u' ').toStdString();
    }
    QObject* sheet = harness.find(QStringLiteral("ladder_rules_sheet"));
    ASSERT_NE(sheet, nullptr);
    clickNamed(QStringLiteral("ladder_rules"));
    ASSERT_TRUE(harness.waitUntil([&] { return sheet->property("opened").toBool(); }));
    harness.settle(300);
    const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (!folder.isEmpty()) {
        harness.window()->grabWindow().save(folder + QStringLiteral("/ladder_rules.png"));
    }
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_TRUE(harness.waitUntil([&] { return !sheet->property("visible").toBool(); }));
}

TEST_F(LadderRaceScreen, ClosingDuringARoundLogsTheRaceAbandonedAndWritesNothing) {
    ASSERT_TRUE(harness.waitUntil([&] { return race->dieAvailable(); }, 20000));
    clickNamed(QStringLiteral("ladder_die_panel"));
    ASSERT_TRUE(race->rolling());
    clickNamed(QStringLiteral("backButton"));
    ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem(QStringLiteral("timewasters_grid")); }));
    // Long enough for the throw and a whole round to have ended.
    harness.settle(6000);
    const auto names = eventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), QStringLiteral("decision_abandoned")), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), QStringLiteral("decision_completed")), names.end());
    EXPECT_FALSE(harness.preferences.values.value(HistoryService::kEntriesKey).toString().contains(
        QStringLiteral("lucky_ladder")));
}

} // namespace
} // namespace velmora
