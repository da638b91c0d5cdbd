// The dice stage in a real window with the shell's GL surface behind it, the
// way a dice screen will host it: the dice are drawn on the table, Space and
// the accessible press roll, a drag picks the dice up and its release throws.
#include "app/dice/dice3d_scene.h"
#include "app/dice/dice3d_stage.h"
#include "app/services/cosmetic_service.h"
#include "engine/plugin_registry.h"
#include "shell/plugins/gl_surface_host.h"
#include "tests/app/home/screen_harness.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::testing::ScreenHarness;

namespace {

constexpr auto kHostQml = R"(
import QtQuick
import Velmora.App
Item {
    anchors.fill: parent
    z: 1000
    Dice3dStage {
        objectName: "diceStage"
        anchors.fill: parent
        roomId: "table"
        Accessible.role: Accessible.Button
        Accessible.name: semanticsLabel
        Accessible.description: semanticsValue
        Accessible.onPressAction: roll()
    }
}
)";

class Dice3dStageView : public ::testing::Test {
protected:
    void SetUp() override {
        CosmeticService::setInstance(&cosmetics);
        glHost = std::make_unique<shell::GlSurfaceHost>(
            registry.registrarForPlugin(QStringLiteral("GlSurfacePlugin")));
        harness.loadApp(1280, 800);
        QQmlComponent component(qmlEngine(harness.root()));
        component.setData(kHostQml, QUrl(QStringLiteral("qrc:/dice_stage_host.qml")));
        host.reset(qobject_cast<QQuickItem*>(component.create(qmlContext(harness.root()))));
        ASSERT_TRUE(host) << component.errorString().toStdString();
        host->setParentItem(harness.window()->contentItem());
        stage = host->findChild<Dice3dStage*>(QStringLiteral("diceStage"));
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(harness.waitUntil([&] { return stage->isStageReady(); }, 15000));
        ASSERT_TRUE(harness.waitUntil([&] { return !stage->latestFrame().isNull(); }, 5000));
        harness.window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(harness.window()));
    }
    void TearDown() override {
        host.reset();
        harness.settle(100);
        CosmeticService::setInstance(nullptr);
    }

    // Pixels of the ivory dice and of the green felt in the latest frame.
    std::pair<int, int> diceAndFelt() const {
        const QImage frame = stage->latestFrame();
        int dice = 0, felt = 0;
        for (int y = 0; y < frame.height(); y += 4) {
            for (int x = 0; x < frame.width(); x += 4) {
                const QColor c = frame.pixelColor(x, y);
                dice += c.red() > 200 && c.green() > 200 && c.blue() > 190 ? 1 : 0;
                felt += c.green() > c.red() + 15 && c.green() > c.blue() ? 1 : 0;
            }
        }
        return {dice, felt};
    }

    CosmeticService cosmetics;
    engine::PluginRegistry registry;
    std::unique_ptr<shell::GlSurfaceHost> glHost;
    ScreenHarness harness;
    std::unique_ptr<QQuickItem> host;
    Dice3dStage* stage = nullptr;
};

TEST_F(Dice3dStageView, DrawsTheDiceOnTheTableAndRollsFromTheKeyboard) {
    harness.settle(300);
    const auto [dice, felt] = diceAndFelt();
    EXPECT_GT(dice, 200) << "no die drawn";
    EXPECT_GT(felt, 2000) << "no table drawn";
    stage->latestFrame().save(QStringLiteral(VELMORA_SCREENSHOT_DIR "/dice_stage_host.png"));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(stage);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Dice roller"));
    EXPECT_EQ(stage->semanticsValue(), QStringLiteral("Ready to roll"));

    stage->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_TRUE(stage->isBusy());
    ASSERT_TRUE(harness.waitUntil([&] { return stage->lastTotal() > 0 && !stage->isBusy(); }, 20000));
    EXPECT_LE(stage->lastTotal(), 6);
    EXPECT_EQ(stage->semanticsValue(), QString::number(stage->lastTotal()));
    // At rest the die shows the revealed face.
    const DiceBodyFrame pose = stage->diePose(0);
    EXPECT_EQ(faceUp(DieKind::d6, pose.orientation), stage->lastTotal());
}

TEST_F(Dice3dStageView, DragPicksTheDiceUpAndReleaseThrowsThem) {
    stage->setSpec(DiceSpec::multi(DieKind::d6, 3));
    const QPoint centre = stage->mapToScene(QPointF(stage->width() / 2, stage->height() / 2)).toPoint();
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(stage->rollPipeline().holding());
    QTest::mouseMove(harness.window(), centre + QPoint(60, -120));
    // The dice rise toward the hold as frames run (few on a loaded machine).
    EXPECT_TRUE(harness.waitUntil([&] { return stage->diePose(0).position.y > 3.0f; }, 8000));
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, centre + QPoint(60, -120));
    EXPECT_TRUE(stage->isBusy());
    ASSERT_TRUE(harness.waitUntil([&] { return !stage->isBusy(); }, 20000));
    const auto& outcome = stage->rollPipeline().lastOutcome();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->faces().size(), 3);
    QList<int> shown;
    for (int i = 0; i < 3; ++i) {
        shown << faceUp(DieKind::d6, stage->diePose(i).orientation);
    }
    EXPECT_TRUE(stage->rollPipeline().currentSpec().outcomesEquivalent(DiceRollOutcome(shown),
                                                                      *outcome));
}

} // namespace
