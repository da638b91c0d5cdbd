// The dice stage in a real window with the shell's GL surface behind it, the
// way a dice screen will host it: the dice are drawn on the table, Space and
// the accessible press roll, a drag picks the dice up and its release throws,
// the secondary button orbits, the wheel zooms and springs back, the reset
// button restores the view; a look change re-creates the view; the flat view
// stands in without 3D.
#include "app/dice/dice3d_scene.h"
#include "app/dice/dice3d_stage.h"
#include "app/services/cosmetic_service.h"
#include "engine/plugin_registry.h"
#include "shell/plugins/gl_surface_host.h"
#include "tests/app/home/screen_harness.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QWheelEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::testing::ScreenHarness;

namespace {

// Runs the dice stage inside a live window and checks what a user would see and do. The fixture
// fills in this QML, hangs it into the harness window and waits until the stage is ready; the
// tests then send key, mouse, wheel and touch events and read the answer from the roll pipeline,
// the camera or the latest frame. Input takes effect at once, but motion needs frames, so its
// results are awaited with a time limit instead of read directly. A derived fixture repeats the
// set-up with the flat view, where there is no scene to ask.
constexpr auto kHostQml = R"(
import QtQuick
import Velmora.App
Item {
    anchors.fill: parent
    z: 1000
    Dice3dStage {
        id: stage
        objectName: "diceStage"
        anchors.fill: parent
        roomId: "table"
        flatView: FLAT
        Accessible.role: Accessible.Button
        Accessible.name: semanticsLabel
        Accessible.description: semanticsValue
        Accessible.onPressAction: roll()
    }
    DiceViewResetButton {
        objectName: "resetButton"
        anchors { top: parent.top; right: parent.right; margins: 12 }
        resetAction: () => stage.resetView()
    }
    DiceViewResetButton {
        objectName: "idleResetButton"
        anchors { top: parent.top; right: parent.right; topMargin: 60; rightMargin: 12 }
    }
}
)";

// GoogleTest makes a new fixture object for each test, so no camera position or roll carries over
// from one test to the next.
class Dice3dStageView : public ::testing::Test {
protected:
    // Read by SetUp, which runs after construction, so an override in a derived fixture takes
    // effect.
    virtual bool flat() const { return false; }
    void SetUp() override {
        // The global instance points at a member of this fixture, so TearDown has to clear it
        // before the member is destroyed.
        CosmeticService::setInstance(&cosmetics);
        glHost = std::make_unique<shell::GlSurfaceHost>(
            registry.registrarForPlugin(QStringLiteral("GlSurfacePlugin")));
        harness.loadApp(1280, 800);
        QQmlComponent component(qmlEngine(harness.root()));
        // The replacement is case-sensitive: it changes the upper-case placeholder and leaves the
        // property name flatView alone.
        const QByteArray qml = QByteArray(kHostQml).replace("FLAT", flat() ? "true" : "false");
        component.setData(qml, QUrl(QStringLiteral("qrc:/dice_stage_host.qml")));
        // The created object has no QObject parent, so host owns it. It stays empty when the QML
        // fails to build, and the assertion below then prints the component's errors.
        host.reset(qobject_cast<QQuickItem*>(component.create(qmlContext(harness.root()))));
        ASSERT_TRUE(host) << component.errorString().toStdString();
        // This sets the visual parent only, not the owner. Without it the item would have no
        // window to draw in or take input from, and no parent size to fill.
        host->setParentItem(harness.window()->contentItem());
        stage = host->findChild<Dice3dStage*>(QStringLiteral("diceStage"));
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(harness.waitUntil([&] { return stage->isStageReady(); }, 15000));
        // Ready does not yet mean drawn, so the 3D view also waits for its first image; the flat
        // view skips this wait.
        if (!flat()) {
            ASSERT_TRUE(harness.waitUntil([&] { return !stage->latestFrame().isNull(); }, 5000));
        }
        harness.window()->requestActivate();
        // Key clicks reach the focused item only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(harness.window()));
    }
    void TearDown() override {
        // The items go first, then the event loop runs for 100 ms so that late clean-up can
        // finish, and only then is the service withdrawn.
        host.reset();
        harness.settle(100);
        CosmeticService::setInstance(nullptr);
    }

    // Pixels of the ivory dice and of the green felt in the latest frame.
    std::pair<int, int> diceAndFelt() const {
        const QImage frame = stage->latestFrame();
        int dice = 0, felt = 0;
        // Every fourth pixel in both directions is looked at, so each count stands for about 16
        // pixels.
        for (int y = 0; y < frame.height(); y += 4) {
            for (int x = 0; x < frame.width(); x += 4) {
                const QColor c = frame.pixelColor(x, y);
                // Ivory is bright in all three channels: (230, 225, 210) counts. Felt is judged by
                // green leading instead, so a dark (40, 90, 60) counts as well.
                dice += c.red() > 200 && c.green() > 200 && c.blue() > 190 ? 1 : 0;
                felt += c.green() > c.red() + 15 && c.green() > c.blue() ? 1 : 0;
            }
        }
        return {dice, felt};
    }

    // A unit vector from the target to the camera. It leaves out the distance, so orbit and zoom
    // can be checked apart, and the dot product of two directions is the cosine of the angle
    // between them. Needs a scene, so it is not for the flat view.
    glm::dvec3 cameraDirection() const {
        const glm::dvec3 offset = glm::dvec3(stage->scene()->camera().position) -
                                  stage->scene()->cameraTarget();
        return glm::normalize(offset);
    }
    double cameraDistance() const {
        return glm::length(glm::dvec3(stage->scene()->camera().position) -
                           stage->scene()->cameraTarget());
    }
    // Until the camera moves less than a hair between two looks 400 ms apart.
    bool cameraComesToRest() {
        return harness.waitUntil(
            [&] {
                // Each poll takes its own 400 ms pause between the two looks. The limits are a
                // turn of about 0.11 degrees and a distance change of 0.1 percent.
                const glm::dvec3 d = cameraDirection();
                const double r = cameraDistance();
                harness.settle(400);
                return glm::dot(d, cameraDirection()) > 1 - 2e-6 &&
                       std::abs(r - cameraDistance()) < 1e-3 * r;
            },
            30000);
    }
    QPoint stageCentre() const {
        return stage->mapToScene(QPointF(stage->width() / 2, stage->height() / 2)).toPoint();
    }

    // Members are destroyed in reverse order, so the harness with its window goes before the GL
    // host, and the services go last.
    CosmeticService cosmetics;
    engine::PluginRegistry registry;
    std::unique_ptr<shell::GlSurfaceHost> glHost;
    ScreenHarness harness;
    std::unique_ptr<QQuickItem> host;
    // Borrowed from host's item tree; it dangles once host is reset.
    Dice3dStage* stage = nullptr;
};

TEST_F(Dice3dStageView, DrawsTheDiceOnTheTableAndRollsFromTheKeyboard) {
    harness.settle(300);
    const auto [dice, felt] = diceAndFelt();
    // The counts are samples: a 1280 x 800 frame gives 64000, so the dice need about 0.3 percent
    // and the felt about 3 percent.
    EXPECT_GT(dice, 200) << "no die drawn";
    EXPECT_GT(felt, 2000) << "no table drawn";
    stage->latestFrame().save(QStringLiteral(VELMORA_SCREENSHOT_DIR "/dice_stage_host.png"));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(stage);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Dice roller"));
    EXPECT_EQ(stage->semanticsValue(), QStringLiteral("Ready to roll"));

    // Space goes to the item with active focus, so the stage must take it first.
    stage->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_TRUE(stage->isBusy());
    ASSERT_TRUE(harness.waitUntil([&] { return stage->lastTotal() > 0 && !stage->isBusy(); }, 20000));
    // The stage starts with a single d6, hence a total from 1 to 6.
    EXPECT_LE(stage->lastTotal(), 6);
    EXPECT_EQ(stage->semanticsValue(), QString::number(stage->lastTotal()));
    // At rest the die shows the revealed face.
    const DiceBodyFrame pose = stage->diePose(0);
    // The face is worked out from the die's orientation, so this ties what is drawn to the total
    // that is reported.
    EXPECT_EQ(faceUp(DieKind::d6, pose.orientation), stage->lastTotal());
}

TEST_F(Dice3dStageView, DragPicksTheDiceUpAndReleaseThrowsThem) {
    stage->setSpec(DiceSpec::multi(DieKind::d6, 3));
    const QPoint centre = stage->mapToScene(QPointF(stage->width() / 2, stage->height() / 2)).toPoint();
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, centre);
    // The press alone picks the dice up, before the pointer has moved.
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
    // The faces read from the resting poses are compared through the spec's own equivalence and
    // not as plain lists.
    EXPECT_TRUE(stage->rollPipeline().currentSpec().outcomesEquivalent(DiceRollOutcome(shown),
                                                                      *outcome));
}

TEST_F(Dice3dStageView, SecondaryDragOrbitsWheelZoomSpringsBackAndResetRestoresTheView) {
    harness.settle(200);
    const glm::dvec3 start = cameraDirection();
    // The view starts at 27 degrees of elevation; 1e-4 on the cosine allows about 0.8 degrees.
    EXPECT_NEAR(glm::dot(start, diceCameraDirection(27.0)), 1.0, 1e-4);
    const double framed = cameraDistance();

    // The secondary button orbits; it never picks the dice up.
    const QPoint centre = stageCentre();
    QTest::mousePress(harness.window(), Qt::RightButton, {}, centre);
    // The last step lands on the same 200 pixels as the release, so the release adds no movement
    // of its own.
    for (int i = 1; i <= 8; ++i) {
        QTest::mouseMove(harness.window(), centre + QPoint(25 * i, 0));
    }
    QTest::mouseRelease(harness.window(), Qt::RightButton, {}, centre + QPoint(200, 0));
    EXPECT_FALSE(stage->rollPipeline().holding());
    // A cosine under 0.9 means a turn of more than about 26 degrees.
    ASSERT_TRUE(harness.waitUntil([&] { return glm::dot(cameraDirection(), start) < 0.9; }, 8000));
    // The orbit damps out over frames (few on a loaded machine).
    ASSERT_TRUE(cameraComesToRest());
    // A halted frame loop would also look like a camera at rest, so the rest above counts only if
    // frames are still running.
    EXPECT_TRUE(stage->isRunning()) << "frames stopped while the camera still moved";
    const glm::dvec3 orbited = cameraDirection();
    // The y of a unit direction is the sine of the elevation, 0.454 at 27 degrees; 0.02 allows
    // about 1.3 degrees.
    EXPECT_NEAR(orbited.y, start.y, 0.02) << "the orbit should keep the elevation";
    EXPECT_NEAR(cameraDistance(), framed, 0.05 * framed);

    // Wheel toward the table: closer at once, then back at the framing distance.
    const QPointF local(stage->width() / 2, stage->height() / 2);
    // An angle delta of 120 is one wheel notch. sendEvent delivers directly, so the distance
    // checked after the loop is read before any spring-back frame can run.
    for (int i = 0; i < 4; ++i) {
        QWheelEvent wheel(local, stage->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(stage, &wheel);
    }
    EXPECT_LT(cameraDistance(), framed * 0.9);
    ASSERT_TRUE(harness.waitUntil([&] { return std::abs(cameraDistance() - framed) < 0.02 * framed; },
                                  8000));
    // The wait above ends as soon as the distance is within 2 percent, possibly still moving; the
    // tighter 0.5 percent holds only at rest.
    ASSERT_TRUE(cameraComesToRest());
    EXPECT_NEAR(cameraDistance(), framed, 0.005 * framed);
    EXPECT_GT(glm::dot(cameraDirection(), orbited), 0.998) << "the zoom should keep the orbit";

    // The reset button puts the default direction back at once.
    QQuickItem* reset = harness.item(QStringLiteral("resetButton"));
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->isEnabled());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(reset);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Reset dice view"));
    harness.click(reset);
    ASSERT_TRUE(harness.waitUntil(
        [&] { return glm::dot(cameraDirection(), diceCameraDirection(27.0)) > 0.9999; }, 3000));
    // A second look after 300 ms shows that no leftover orbit or zoom motion pulls the view away
    // again.
    harness.settle(300);
    EXPECT_GT(glm::dot(cameraDirection(), diceCameraDirection(27.0)), 0.9999);

    // Without an action the button is shown but cannot be pressed.
    QQuickItem* idle = harness.item(QStringLiteral("idleResetButton"));
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->isVisible());
    EXPECT_FALSE(idle->isEnabled());
    // The top right corner with both buttons, saved for viewing and not compared.
    harness.window()->grabWindow().copy(QRect(QPoint(int(stage->width()) - 160, 0), QSize(160, 120)))
        .save(QStringLiteral(VELMORA_SCREENSHOT_DIR "/dice_stage_reset_button.png"));
}

TEST_F(Dice3dStageView, TwoFingersOrbitWhereOneFingerPicksUp) {
    harness.settle(200);
    // Registered with the window system for the rest of the run, as Qt expects.
    static QPointingDevice* const touch = QTest::createTouchDevice();
    const QPoint centre = stageCentre();
    const glm::dvec3 start = cameraDirection();
    // A touch sequence is sent when the temporary dies at the end of the statement, so each
    // statement is one event carrying all the fingers it names.
    QTest::touchEvent(harness.window(), touch).press(0, centre);
    EXPECT_TRUE(stage->rollPipeline().holding());
    // A second finger turns the gesture into an orbit and puts the dice back.
    QTest::touchEvent(harness.window(), touch).stationary(0).press(1, centre + QPoint(100, 0));
    EXPECT_FALSE(stage->rollPipeline().holding());
    // Both fingers move by the same amount and stay 100 pixels apart, so this is a pure drag and
    // no pinch.
    for (int i = 1; i <= 8; ++i) {
        QTest::touchEvent(harness.window(), touch)
            .move(0, centre + QPoint(20 * i, 0))
            .move(1, centre + QPoint(100 + 20 * i, 0));
    }
    QTest::touchEvent(harness.window(), touch).release(0, centre + QPoint(160, 0)).release(
        1, centre + QPoint(260, 0));
    EXPECT_FALSE(stage->isBusy()) << "an orbit must not throw";
    // The cosine limit of 0.95 asks for a turn of at least about 18 degrees.
    ASSERT_TRUE(harness.waitUntil([&] { return glm::dot(cameraDirection(), start) < 0.95; }, 8000));
}

TEST_F(Dice3dStageView, LookChangesRecreateTheViewAndOnlyTheNewestSetUpCounts) {
    stage->setSpec(DiceSpec::mixed({DieKind::d6, DieKind::d20}));
    // The other kinds are loaded in the background after 650 ms, one by one.
    ASSERT_TRUE(harness.waitUntil([&] { return stage->dieTemplates().loadCount() == 4; }, 8000));
    // Taken after all four kinds are loaded, so that a later load in the background cannot blur
    // the final count.
    const int generation = stage->viewGeneration();

    Dice3dLook look = stage->look();
    look.tableColor = 0xFF3A1020;
    // Both looks are set without running the event loop in between, so the second change drops a
    // view whose set-up is still under way.
    stage->setLook(look);
    look.tableColor = 0xFF102A3A;
    stage->setLook(look);
    EXPECT_EQ(stage->viewGeneration(), generation + 2);
    EXPECT_FALSE(stage->isStageReady());
    ASSERT_TRUE(harness.waitUntil([&] { return stage->isStageReady(); }, 15000));
    // Still two steps on: becoming ready does not start another generation.
    EXPECT_EQ(stage->viewGeneration(), generation + 2);
    EXPECT_EQ(stage->scene()->look().tableColor, 0xFF102A3Au);
    EXPECT_TRUE(stage->showsMeshesOf(DiceSpec::mixed({DieKind::d6, DieKind::d20})));
    // Templates outlive the views: nothing is parsed again.
    EXPECT_EQ(stage->dieTemplates().loadCount(), 4);

    // Framing alone re-frames the same view.
    look.elevationDegrees = 40;
    stage->setLook(look);
    EXPECT_EQ(stage->viewGeneration(), generation + 2);
    EXPECT_TRUE(stage->isStageReady());
    // Checked without waiting: a new elevation moves the camera at once and does not ease toward
    // it.
    EXPECT_NEAR(glm::dot(cameraDirection(), diceCameraDirection(40.0)), 1.0, 1e-4);
}

// Inherits the whole set-up and changes only the flag. The camera helpers must not be called here,
// because scene() is null.
class Dice3dFlatStageView : public Dice3dStageView {
protected:
    bool flat() const override { return true; }
};

TEST_F(Dice3dFlatStageView, ShowsTheBadgeAndRevealsTheDrawnTotal) {
    EXPECT_TRUE(stage->isFlatView());
    EXPECT_EQ(stage->scene(), nullptr);
    QQuickItem* badge = stage->findChild<QQuickItem*>(QStringLiteral("diceFlatBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->width(), 72);
    // Half of the width of 72 is 36, so this puts the badge's middle on the stage's middle.
    EXPECT_NEAR(badge->x() + 36, stage->width() / 2, 1);
    harness.settle(200);
    const QImage shot = harness.window()->grabWindow();
    // A point 6 pixels in from the left edge. An ivory channel of 200 at 0.28 gives 56 even over
    // black, so a grey above 40 shows that the fill is there.
    const QPointF corner = badge->mapToScene(QPointF(6, 36));
    // The fill: the ivory die colour at 0.28 over the dark window.
    EXPECT_GT(qGray(shot.pixel(corner.toPoint())), 40);
    shot.copy(QRect(stageCentre() - QPoint(120, 80), QSize(240, 160)))
        .save(QStringLiteral(VELMORA_SCREENSHOT_DIR "/dice_stage_flat.png"));

    stage->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_TRUE(stage->isBusy());
    // The badge shrinks during the roll and grows back after it. The small size is awaited first,
    // as it is gone once the roll is over.
    ASSERT_TRUE(harness.waitUntil([&] { return badge->scale() < 0.9; }, 2000));
    ASSERT_TRUE(harness.waitUntil([&] { return !stage->isBusy(); }, 3000));
    EXPECT_GE(stage->lastTotal(), 1);
    EXPECT_LE(stage->lastTotal(), 6);
    EXPECT_EQ(stage->semanticsValue(), QString::number(stage->lastTotal()));
    // The growth may still be running when busy ends, so it gets its own wait.
    ASSERT_TRUE(harness.waitUntil([&] { return badge->scale() > 0.99; }, 2000));
}

} // namespace
