/*
 * Runs the cue in a real window with real timers and checks that the hint and the stage beneath it
 * share input correctly. The fixture loads one QML scene per test and looks up the cue's state,
 * controller and surface by object name. Tests show the hint through the controller, send
 * synthetic mouse or touch events, and read the state and the stage's click count. Because time is
 * real here, changes that need the event loop are awaited with waitUntil() rather than checked at
 * once.
 */
#include "app/ui/gesture_cue/tactile_gesture_cue_controller.h"
#include "app/ui/gesture_cue/tactile_gesture_cue_state.h"
#include "engine/platform_settings.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

// Qt's build tooling generates this registration function for the QML module in the global
// namespace, so it must be declared outside `velmora`.
void qml_register_types_Velmora_App();

namespace velmora {
namespace {

// Keeps the event loop running while it polls, since timers, animation and rendering would
// otherwise stand still. The condition is tested once more at the end, so one that came true in
// the last round still counts.
bool waitUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// A stage that counts clicks, wrapped in the hint with the coin screen's placement.
constexpr char kScene[] = R"(
import QtQuick
import Velmora.App
Item {
    id: root
    property int clicks: 0
    TactileGestureCueController { id: cueController; objectName: "controller" }
    TactileGestureCue {
        objectName: "cue"
        anchors.fill: parent
        controller: cueController
        mode: TactileGestureCueMode.UpwardFlick
        idleDelay: 60000
        alignment: Qt.point(0, 0.35)
        MouseArea { objectName: "stage"; anchors.fill: parent; onClicked: root.clicks++ }
    }
}
)";

class GestureCueViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qml_register_types_Velmora_App(); }

    // The scene's idle delay of 60000 ms is far longer than the waits used here, so the hint
    // appears only when a test asks for it or shortens the delay.
    void SetUp() override {
        engine::PlatformSettings::instance().setReducedMotion(false);
        view = std::make_unique<QQuickView>();
        // The root item follows the window, which gives the cue the 390 × 700 layout that the
        // expected positions rely on.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setColor(Qt::black);
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(view->engine());
        component.setData(kScene, QUrl());
        auto* root = qobject_cast<QQuickItem*>(component.create());
        // A QML error yields a null root, and the component's error text is then the only clue to
        // the cause.
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        view->setContent(QUrl(), &component, root);
        view->resize(390, 700);
        view->show();
        // Grabbing a frame and sending input need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // This name and the surface's do not occur in the scene text; both objects are created
        // inside TactileGestureCue.
        state =
            root->findChild<TactileGestureCueState*>(QStringLiteral("tactile-gesture-cue-state"));
        controller = root->findChild<TactileGestureCueController*>(QStringLiteral("controller"));
        surface = root->findChild<QQuickItem*>(QStringLiteral("tactile-gesture-cue-surface"));
        ASSERT_NE(state, nullptr);
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(surface, nullptr);
    }

    int clicks() const { return view->rootObject()->property("clicks").toInt(); }
    // Scene coordinates are what QTest expects for a click in the view. The result stays usable
    // while the surface is hidden, because a hidden item keeps its geometry.
    QPoint squareCentre() const {
        return surface->mapToScene(QPointF(surface->width() / 2, surface->height() / 2)).toPoint();
    }

    std::unique_ptr<QQuickView> view;
    // These three belong to the QML tree and are valid only as long as `view` lives.
    TactileGestureCueState* state = nullptr;
    TactileGestureCueController* controller = nullptr;
    QQuickItem* surface = nullptr;
};

TEST_F(GestureCueViewTest, HintSitsOnTheStageAndPaints) {
    EXPECT_FALSE(surface->isVisible());
    controller->showNow();
    ASSERT_TRUE(waitUntil([&] { return surface->isVisible(); }));
    EXPECT_NEAR(surface->width(), 120.9, 1e-6);
    EXPECT_NEAR(surface->y(), (700 - 120.9) * 1.35 / 2.0, 1e-6);

    // Past the fade-in the finger is drawn at full strength.
    ASSERT_TRUE(waitUntil([&] { return state->progress() > 0.2 && state->progress() < 0.6; }));
    // The upper limit of 0.6 keeps the grab clear of the loop's end. If the range is missed, the
    // wait carries on into the next loop.
    const QImage frame = view->grabWindow();
    // Setting this variable to a file path keeps the grabbed frame for inspection; it has no
    // effect on the result.
    if (const QByteArray out = qgetenv("VELMORA_CUE_SHOT"); !out.isEmpty()) {
        frame.save(QString::fromLocal8Bit(out));
    }
    const QRect square =
        surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height())).toRect();
    int inked = 0;
    for (int y = square.top(); y <= square.bottom(); y += 2) {
        for (int x = square.left(); x <= square.right(); x += 2) {
            // The window is black, so a lightness above 40 means something was drawn. Sampling
            // every second pixel gives about 60 × 60 points, of which more than 20 must be lit.
            inked += frame.pixelColor(x, y).lightness() > 40 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 20);
}

TEST_F(GestureCueViewTest, ClickOverTheHintReachesTheStageAndHidesIt) {
    controller->showNow();
    ASSERT_TRUE(waitUntil([&] { return state->cueVisible(); }));
    // The press lands in the middle of the hint. It must hide the hint and still reach the
    // MouseArea below, or the release would not complete a click.
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, squareCentre());
    EXPECT_FALSE(state->cueVisible());
    EXPECT_EQ(state->pointersDown(), 1);
    EXPECT_FALSE(state->idleTimerActive());
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, squareCentre());
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(state->pointersDown(), 0);
    EXPECT_TRUE(state->idleTimerActive());
}

TEST_F(GestureCueViewTest, SwitchingTheHintOffLeavesTheStageLive) {
    // Disabling an ordinary Item also cuts off input to its children. Here the stage is a child of
    // the cue, so the flag must stop the hint alone.
    view->rootObject()
        ->findChild<QQuickItem*>(QStringLiteral("cue"))
        ->setProperty("enabled", false);
    EXPECT_FALSE(state->enabled());
    controller->showNow();
    EXPECT_FALSE(state->cueVisible());
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_EQ(clicks(), 1);
}

TEST_F(GestureCueViewTest, HoverHidesAndTheRealTimerBringsItBack) {
    controller->showNow();
    ASSERT_TRUE(waitUntil([&] { return state->cueVisible(); }));
    // Changing the delay leaves a visible hint alone; the 80 ms take effect when the mouse move
    // below hides it and starts the timer.
    state->setIdleDelay(80);
    QTest::mouseMove(view.get(), QPoint(50, 60));
    ASSERT_TRUE(waitUntil([&] { return !state->cueVisible(); }, 500));
    ASSERT_TRUE(waitUntil([&] { return state->cueVisible(); }));
    const double first = state->progress();
    EXPECT_TRUE(waitUntil([&] { return state->progress() > first + 0.02; }))
        << "the loop runs in real time";
}

TEST_F(GestureCueViewTest, TwoFingersKeepItHiddenUntilBothLift) {
    // Static, so the touch device is registered once and outlives the test body.
    static QPointingDevice* touchscreen = QTest::createTouchDevice();
    controller->showNow();
    ASSERT_TRUE(waitUntil([&] { return state->cueVisible(); }));
    // The temporary sends its event when it is destroyed at the end of the statement, so both
    // presses arrive together before the next check.
    QTest::touchEvent(view.get(), touchscreen).press(1, QPoint(100, 200)).press(2, QPoint(250, 300));
    EXPECT_FALSE(state->cueVisible());
    EXPECT_EQ(state->pointersDown(), 2);
    // A touch event describes every finger on the screen, so the one that stays down is listed as
    // stationary.
    QTest::touchEvent(view.get(), touchscreen).release(1, QPoint(100, 200)).stationary(2);
    EXPECT_EQ(state->pointersDown(), 1);
    EXPECT_FALSE(state->idleTimerActive());
    QTest::touchEvent(view.get(), touchscreen).release(2, QPoint(250, 300));
    EXPECT_EQ(state->pointersDown(), 0);
    EXPECT_TRUE(state->idleTimerActive());
}

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Checked before the application object exists, because the xcb platform plugin aborts the
    // process when it cannot reach a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "no display for the view tests\n");
        return 77;
    }
    // The platform is chosen in the QGuiApplication constructor, so this has to come first. It
    // also overrides a value inherited from the environment.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
