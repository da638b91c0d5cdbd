// The quest screen in a window, reached from the hub, with the flat stage
// standing in for the 3D one (as under every view test): its keyboard path,
// the flat battle picture (docs/screenshots/quest_flat.png) and a turn.
#include "app/home/screen_harness.h"
#include "app/quest/screen/quest_roll_screen_state.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::ScreenHarness;

class QuestRollScreenViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuestRollScreenState::setFlatStageOnly(true);
        harness.loadApp(1100, 800);
        harness.click(harness.visibleItem(QStringLiteral("home_card_tap_time_wasters")));
        harness.settle(600);
        harness.click(harness.visibleItem(QStringLiteral("timewasters_tile_quest_roll")));
        ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem(QStringLiteral("quest_setup")) != nullptr; }));
        screen = qobject_cast<QuestRollScreenState*>(harness.find(QStringLiteral("questRollScreen"))
                                                         ->property("questState")
                                                         .value<QObject*>());
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override { QuestRollScreenState::setFlatStageOnly(false); }

    void key(int k) {
        QTest::keyClick(harness.window(), static_cast<Qt::Key>(k));
        harness.settle(80);
    }
    // Tabs until the named control has the keyboard.
    bool tabTo(const QString& name) {
        for (int i = 0; i < 30; ++i) {
            QQuickItem* focused = harness.window()->activeFocusItem();
            if (focused && focused->objectName() == name) {
                return true;
            }
            key(Qt::Key_Tab);
        }
        return false;
    }

    ScreenHarness harness;
    QuestRollScreenState* screen = nullptr;
};

TEST_F(QuestRollScreenViewTest, TheKeyboardChoosesTheHeroStartsAndRollsOnTheFlatStage) {
    ASSERT_TRUE(tabTo(QStringLiteral("quest_hero_seeker")));
    key(Qt::Key_Space);
    EXPECT_EQ(screen->run().hero().id, QStringLiteral("seeker"));
    ASSERT_TRUE(tabTo(QStringLiteral("quest_start")));
    key(Qt::Key_Return);
    ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem(QStringLiteral("quest_run")) != nullptr; }));
    EXPECT_EQ(screen->phase(), QStringLiteral("running"));

    // Under the view harness the stage is the flat picture, never a 3D view.
    EXPECT_NE(harness.visibleItem(QStringLiteral("quest_flat_stage")), nullptr);
    EXPECT_EQ(harness.find(QStringLiteral("quest_battle_3d")), nullptr);
    EXPECT_NE(harness.visibleItem(QStringLiteral("quest_flat_hero")), nullptr);

    ASSERT_TRUE(tabTo(QStringLiteral("quest_approach_clash")));
    key(Qt::Key_Space);
    EXPECT_EQ(screen->run().approach().id, QStringLiteral("clash"));

    // Without a GL surface the table runs flat; a roll that it cannot throw
    // falls back to the run's own draw and the turn plays.
    ASSERT_TRUE(tabTo(QStringLiteral("quest_die_panel")));
    screen->setDiceReady(true);
    key(Qt::Key_Return);
    EXPECT_TRUE(harness.waitUntil([&] {
        const QString moment = screen->battle().value(QStringLiteral("moment")).toString();
        return moment == QStringLiteral("villain_attack") || moment == QStringLiteral("villain_hit");
    }));
    QTest::qWait(260);
    const QImage shot = harness.window()->grabWindow();
    ASSERT_FALSE(shot.isNull());
    shot.save(QStringLiteral(VELMORA_SCREENSHOT_DIR "/quest_flat.png"));
    EXPECT_TRUE(harness.waitUntil([&] { return screen->run().turn() == 2 || screen->run().roomIndex() == 1; }));
}

TEST_F(QuestRollScreenViewTest, TheAppBarLeavesAndRestartsTheQuest) {
    harness.click(harness.visibleItem(QStringLiteral("quest_start")));
    ASSERT_TRUE(harness.waitUntil([&] { return screen->phase() == QStringLiteral("running"); }));
    QQuickItem* action = harness.visibleItem(QStringLiteral("quest_app_bar_action"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->property("text").toString(), QStringLiteral("Leave quest"));
    harness.click(action);
    ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem(QStringLiteral("quest_setup")) != nullptr; }));
    EXPECT_EQ(action->property("text").toString(), QStringLiteral("New quest"));
    harness.click(action);
    EXPECT_TRUE(harness.waitUntil([&] { return screen->phase() == QStringLiteral("running"); }));
}

} // namespace
} // namespace velmora
