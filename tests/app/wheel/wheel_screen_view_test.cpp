// The wheel screen in a real window with the shell's GL surface behind its
// stage: the 3D wheel is drawn, every control is named and reachable by Tab,
// Space on the wheel spins it and Ctrl+V pastes.
#include "app/services/cosmetic_service.h"
#include "app/ui/navigation/navigator.h"
#include "app/wheel/wheel3d_stage.h"
#include "app/wheel/wheel_screen_state.h"
#include "engine/plugin_registry.h"
#include "shell/plugins/gl_surface_host.h"
#include "tests/app/home/screen_harness.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace velmora;
using velmora::testing::ScreenHarness;

namespace {

// Every test starts with the wheel screen pushed on the navigator, four options loaded and the
// stage ready, and ends with the screen popped. Members are destroyed in reverse order of
// declaration, so the harness goes before the GL host, the registry and the cosmetic service.
class WheelScreenView : public ::testing::Test {
protected:
    void SetUp() override {
        CosmeticService::setInstance(&cosmetics);
        glHost = std::make_unique<shell::GlSurfaceHost>(
            registry.registrarForPlugin(QStringLiteral("GlSurfacePlugin")));
        harness.loadApp(1280, 800);
        Navigator::instance().push(
            QStringLiteral("qrc:/qt/qml/Velmora/App/wheel/WheelScreen.qml"),
            {{QStringLiteral("options"), QStringList{"pizza", "tacos", "ramen", "curry"}},
             {QStringLiteral("mode"), QStringLiteral("wheel")}});
        // The stage item does not exist until the screen has loaded, so the null check must come
        // before the readiness question.
        ASSERT_TRUE(harness.waitUntil([&] { return stage() && stage()->isStageReady(); }, 15000));
        state = harness.find(QStringLiteral("wheelScreen"))->property("screenState").value<WheelScreenState*>();
        ASSERT_NE(state, nullptr);
        harness.activate();
    }
    void TearDown() override {
        Navigator::instance().pop();
        harness.settle(200);
        // Cleared while the cosmetics member still exists, and after the pop has settled, so the
        // global instance does not point at a destroyed service.
        CosmeticService::setInstance(nullptr);
    }
    Wheel3dStage* stage() { return qobject_cast<Wheel3dStage*>(harness.visibleItem(QStringLiteral("wheelStage"))); }

    CosmeticService cosmetics;
    engine::PluginRegistry registry;
    std::unique_ptr<shell::GlSurfaceHost> glHost;
    ScreenHarness harness;
    WheelScreenState* state = nullptr;
};

TEST_F(WheelScreenView, DrawsTheWheelAndSpinsFromTheKeyboard) {
    ASSERT_TRUE(harness.waitUntil([&] { return !stage()->latestFrame().isNull(); }, 5000));
    harness.settle(400);
    const QImage frame = stage()->latestFrame();
    ASSERT_FALSE(frame.isNull());
    // The painted face lands: the frame holds many strongly coloured pixels.
    int coloured = 0;
    for (int y = 0; y < frame.height(); y += 4) {
        for (int x = 0; x < frame.width(); x += 4) {
            const QColor c = frame.pixelColor(x, y);
            coloured += c.alpha() > 200 && c.hsvSaturation() > 120 ? 1 : 0;
        }
    }
    // Stepping by four in both directions samples about a sixteenth of the pixels, and more than a
    // fifth of those must be coloured. At 800 by 800 that is 40,000 samples and over 8,000 hits.
    EXPECT_GT(coloured, frame.width() * frame.height() / 16 / 5);

    stage()->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    // The key click is delivered before it returns, so the spin must already be under way here
    // without any waiting.
    EXPECT_TRUE(state->isBusy());
    EXPECT_TRUE(harness.waitUntil([&] { return state->hasWinner(); }, 20000));
    EXPECT_TRUE(harness.waitUntil(
        [&] { return harness.visibleItem(QStringLiteral("wheelWinnerBanner")) != nullptr; }, 2000));
    EXPECT_EQ(stage()->semanticsLabel(), "Decision wheel");
}

TEST_F(WheelScreenView, EveryControlIsNamedAndReachableByTab) {
    stage()->forceActiveFocus(Qt::TabFocusReason);
    std::set<QQuickItem*> reached;
    QQuickItem* first = nullptr;
    // Tabs until focus comes back to the first stop; the limit of 40 ends the walk if it never
    // does. The first stop recorded is the one after the stage, so the stage joins the set only
    // when focus wraps round to it.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        QQuickItem* focused = harness.window()->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        if (focused == first && first != nullptr) {
            break;
        }
        if (first == nullptr) {
            first = focused;
        }
        reached.insert(focused);
    }
    for (const char* name : {"wheelStage", "wheelShuffleButton", "wheelSortButton", "wheelPasteButton",
                             "wheelAddButton", "wheelClearButton", "wheelRemoveWinnerSwitch",
                             "wheelRemoveOptionButton", "backButton"}) {
        const QList<QQuickItem*> items = harness.visibleItems(QString::fromLatin1(name));
        ASSERT_FALSE(items.isEmpty()) << name;
        // Several visible items can share one object name. Each of them needs an accessible name,
        // but Tab has to reach just one.
        bool any = false;
        for (QQuickItem* item : items) {
            any = any || reached.count(item) > 0;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
            ASSERT_NE(accessible, nullptr) << name;
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << name;
        }
        EXPECT_TRUE(any) << name << " is not reached by Tab";
    }
}

TEST_F(WheelScreenView, CtrlVPastesTheClipboardLines) {
    QGuiApplication::clipboard()->setText(QStringLiteral("sushi\n\n dumplings "));
    QTest::keyClick(harness.window(), Qt::Key_V, Qt::ControlModifier);
    // Four starting options plus two pasted ones make six: the blank line is dropped and the
    // spaces around "dumplings" are trimmed.
    EXPECT_TRUE(harness.waitUntil([&] { return state->count() == 6; }, 3000));
    EXPECT_EQ(state->options().mid(4), (QStringList{"sushi", "dumplings"}));
}

} // namespace
