// The coin flip page in a real window, its 3D stage served by the shell's GL
// surface host: the home card opens it, the room draws, a tap flips the coin
// and the result reaches the texts and the history.
#include "app/coin/coin3d_stage.h"
#include "app/coin/coin3d_stage_core.h"
#include "app/coin/coin_flip_screen_state.h"
#include "app/services/history_service.h"
#include "app/ui/navigation/navigator.h"
#include "app/home/screen_harness.h"
#include "engine/plugin_registry.h"
#include "shell/plugins/gl_surface_host.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using velmora::Coin3dStage;
using velmora::CoinFlipScreenState;
using velmora::testing::ScreenHarness;

namespace {

// Runs the whole app window with a surface host registered beside it. Tests fetch stage and state
// from the loaded page before using them, and skip when no surface arrives in time.
class CoinFlipScreenView : public ::testing::Test {
protected:
    // Takes the user's route through the home card. The stage and state are looked up only after
    // the screen is visible, because they belong to a page that does not exist before the click.
    void open() {
        harness.loadApp(900, 700);
        harness.click(harness.visibleItem(QStringLiteral("home_card_tap_coin")));
        ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem(QStringLiteral("coinFlipScreen")); }, 5000));
        stage = qobject_cast<Coin3dStage*>(harness.find(QStringLiteral("coin_stage")));
        ASSERT_NE(stage, nullptr);
        state = harness.find(QStringLiteral("coinFlipScreen"))->property("screenState").value<CoinFlipScreenState*>();
        ASSERT_NE(state, nullptr);
    }
    // The host is registered before any test loads the app, so it is in place when the page asks
    // for a surface.
    void SetUp() override {
        glHost = std::make_unique<velmora::shell::GlSurfaceHost>(
            registry.registrarForPlugin(QStringLiteral("GlSurfacePlugin")));
    }
    // Lets pending events run while the host and the window both still exist.
    void TearDown() override {
        harness.settle(50);
    }

    // Declared before the host that registers with it, and so destroyed after it. The harness
    // comes later and goes first.
    velmora::engine::PluginRegistry registry;
    std::unique_ptr<velmora::shell::GlSurfaceHost> glHost;
    ScreenHarness harness;
    // Borrowed from the loaded page, as is state below; the fixture never deletes them.
    Coin3dStage* stage = nullptr;
    CoinFlipScreenState* state = nullptr;
};

TEST_F(CoinFlipScreenView, HomeCardOpensTheRoomAndATapFlipsToAResultInTheHistory) {
    open();
    // A load error ends the wait early and then fails the assertion below with its text. Only when
    // neither a scene nor an error comes within 15 seconds is the test skipped.
    if (!harness.waitUntil([&] { return stage->sceneReady() || !stage->loadError().isEmpty(); }, 15000)) {
        GTEST_SKIP() << "no GL surface on this machine";
    }
    ASSERT_TRUE(stage->sceneReady()) << stage->loadError().toStdString();
    EXPECT_EQ(state->status(), QStringLiteral("Tap or Swipe"));
    EXPECT_EQ(state->stageLabel(), QStringLiteral("Tap or flick up to flip coin"));

    EXPECT_TRUE(state->controller()->stageReady());
    auto* area = harness.visibleItem(QStringLiteral("coin_stroke_area"));
    ASSERT_NE(area, nullptr);
    // The page has slid in once the stage area starts at the window's edge.
    EXPECT_TRUE(harness.waitUntil([&] { return ScreenHarness::windowRect(area).x() == 0; }, 5000))
        << ScreenHarness::windowRect(area).x();
    // Clicked only after the slide has ended, since a moving item could leave the click point
    // before the event arrives.
    harness.click(area);
    ASSERT_TRUE(harness.waitUntil([&] { return state->flipping(); }, 2000));
    EXPECT_EQ(state->stageLabel(), QStringLiteral("Coin flipping"));
    ASSERT_TRUE(harness.waitUntil([&] { return state->resultShown(); }, 20000));
    // The face is drawn at random here, so the text is kept and the later checks compare against
    // it instead of a fixed result.
    const QString shown = state->status();
    EXPECT_TRUE(shown == QStringLiteral("HEADS") || shown == QStringLiteral("TAILS"));
    EXPECT_TRUE(harness.visibleItem(QStringLiteral("coin_flip_again")) != nullptr);
    EXPECT_FALSE(state->faceImage().isNull());
    const auto stored = [&] {
        return velmora::decodeHistory(
                   harness.preferences.values.value(velmora::HistoryService::kEntriesKey).toString().toStdString())
            .entries;
    };
    // The history may be written a little after the result is shown, so the test waits before
    // reading the first entry.
    ASSERT_TRUE(harness.waitUntil([&] { return !stored().empty(); }, 3000));
    EXPECT_EQ(stored().front().type(), QStringLiteral("coin"));
    EXPECT_EQ(stored().front().result(), shown);

    // The frame shows the room, not a blank surface.
    const QImage frame = stage->latestFrame();
    ASSERT_FALSE(frame.isNull());
    // Takes every eighth pixel in both directions and drops the low four bits of each channel, so
    // close shades count as one: 0x12 and 0x1F both become 0x10. A blank surface would give a
    // single colour, and noise in the low bits cannot raise the count much.
    QSet<QRgb> colours;
    for (int y = 0; y < frame.height(); y += 8) {
        for (int x = 0; x < frame.width(); x += 8) {
            colours.insert(frame.pixel(x, y) & 0xF0F0F0);
        }
    }
    EXPECT_GT(colours.size(), 40);

    // Screen readers hear the stage's state and the result.
    auto* stageArea = harness.visibleItem(QStringLiteral("coin_stage_area"));
    ASSERT_NE(stageArea, nullptr);
    QAccessibleInterface* stageNode = QAccessible::queryAccessibleInterface(stageArea);
    ASSERT_NE(stageNode, nullptr);
    EXPECT_EQ(stageNode->role(), QAccessible::Button);
    // Compared with the state's own label, so the spoken name is shown to follow the state and not
    // a fixed text.
    EXPECT_EQ(stageNode->text(QAccessible::Name), state->stageLabel());
    QAccessibleInterface* alert =
        QAccessible::queryAccessibleInterface(harness.visibleItem(QStringLiteral("coin_result_alert")));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    EXPECT_EQ(alert->text(QAccessible::Name), shown);

    // Keyboard: Tab from the stage reaches "Flip Again", Space presses it and
    // hands the focus back to the stage, where Space flips.
    stageArea->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    EXPECT_TRUE(harness.visibleItem(QStringLiteral("coin_flip_again"))->hasActiveFocus());
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_TRUE(harness.waitUntil([&] { return state->status() == QStringLiteral("Tap or Swipe"); }, 2000));
    // Must hold before the next key press: the second Space flips only if the focus is back on the
    // stage and no longer on the button.
    EXPECT_TRUE(stageArea->hasActiveFocus());
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_TRUE(harness.waitUntil([&] { return state->flipping(); }, 2000));
    EXPECT_TRUE(harness.waitUntil([&] { return state->resultShown(); }, 20000));
}

TEST_F(CoinFlipScreenView, AMissingRoomShowsANoticeAndStrokesDoNothing) {
    harness.loadApp(900, 700);
    // Pushes the page directly, because the home card offers no way to replace the room path with
    // one that does not exist.
    ASSERT_NE(velmora::Navigator::instance().push(
                  QUrl(QStringLiteral("qrc:/qt/qml/Velmora/App/coin/CoinFlipScreen.qml")),
                  {{QStringLiteral("roomSource"), QStringLiteral(":/assets/coin3d/missing.glb")}}),
              nullptr);
    ASSERT_TRUE(harness.waitUntil([&] { return harness.find(QStringLiteral("coin_stage")) != nullptr; }, 5000));
    stage = qobject_cast<Coin3dStage*>(harness.find(QStringLiteral("coin_stage")));
    state = harness.find(QStringLiteral("coinFlipScreen"))->property("screenState").value<CoinFlipScreenState*>();
    // Waits for isReady and not sceneReady: the surface can come up without a room, while the
    // scene never will in this test. Without a surface the test is skipped.
    if (!harness.waitUntil([&] { return stage->isReady(); }, 15000)) {
        GTEST_SKIP() << "no GL surface on this machine";
    }
    ASSERT_TRUE(harness.waitUntil([&] { return !stage->loadError().isEmpty(); }, 5000));
    // The message names the standard room asset and not the missing path passed in above.
    EXPECT_EQ(stage->loadError(), QStringLiteral("Could not load assets/coin3d/velmora_coin_room_v14.glb"));
    EXPECT_TRUE(harness.waitUntil([&] { return harness.visibleItem(QStringLiteral("coin_unavailable")) != nullptr; }, 5000));
    // The loading notice must be gone, or the page would show both notices at once.
    EXPECT_EQ(harness.visibleItem(QStringLiteral("coin_loading")), nullptr);
    auto* area = harness.visibleItem(QStringLiteral("coin_stroke_area"));
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(harness.waitUntil([&] { return ScreenHarness::windowRect(area).x() == 0; }, 5000));
    harness.click(area);
    // Gives a wrongly accepted stroke 300 ms to start a flip before the state is checked.
    harness.settle(300);
    EXPECT_FALSE(state->flipping());
    // The invitation remains although strokes have no effect, so the unavailable notice is what
    // tells the user.
    EXPECT_EQ(state->status(), QStringLiteral("Tap or Swipe"));
}

} // namespace
