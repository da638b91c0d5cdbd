/*
 * Exercises a Qt Quick item that shows OpenGL ES frames, together with the host that creates,
 * resizes and disposes its surfaces over a method channel. The fixture starts the host, then a
 * window with one view whose frame callback fills the surface with a colour the test can change.
 * Requests and frames complete through the event loop, so the tests wait on conditions with a time
 * limit instead of reading results at once. A final test speaks to the channel directly, with no
 * view, to check its error codes and the life of a surface.
 */
#include "app/ui/surface/surface_view.h"
#include "engine/channel_names.h"
#include "engine/plugin_registry.h"
#include "scene3d/renderers/egl_context.h"
#include "scene3d/renderers/web_gl_renderer.h"
#include "shell/plugins/gl_surface_host.h"

#include <QCborMap>
#include <QApplication>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace velmora {
namespace {

using scene3d::Color;

// Sends one request on the surface channel and makes the asynchronous reply look synchronous by
// running the event loop until it arrives, for at most 5000 ms.
engine::MethodReply call(const QString& method, const QCborMap& arguments) {
    engine::MethodReply result = engine::MethodReply::error(QStringLiteral("none"), QString());
    bool done = false;
    engine::Messenger::instance().invokeMethod(QString::fromLatin1(engine::channels::kGlSurface),
                                               method, arguments, [&](engine::MethodReply reply) {
                                                   result = std::move(reply);
                                                   done = true;
                                               });
    (void)QTest::qWaitFor([&] { return done; }, 5000);
    // If no reply came this is still the "none" error, which fails both the success checks and the
    // comparisons with an expected code.
    return result;
}

// A window with one SurfaceView, its surfaces served by the shell's GL surface host.
class SurfaceViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before the view exists, so that the view's request for a surface finds a
        // handler.
        _host = std::make_unique<shell::GlSurfaceHost>(
            _registry.registrarForPlugin(QStringLiteral("GlSurfacePlugin")));
        _window = std::make_unique<QQuickWindow>();
        _window->resize(240, 160);
        // The window's content item is the parent and deletes the view with it; the fixture's
        // pointer does not own it.
        view = new SurfaceView(_window->contentItem());
        // The item covers x 40 to 200 and y 30 to 130 of the window. The pixel and pointer
        // positions in the tests depend on these numbers.
        view->setSize(QSizeF(160, 100));
        view->setPosition(QPointF(40, 30));
        // The colour is read on each frame, so changing the clear member shows only once another
        // frame is drawn.
        view->setFrameCallback([this](double delta) {
            deltas.push_back(delta);
            view->renderer()->setClearColor(clear);
            view->renderer()->clear();
        });
        _window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
        // Tests may rely on a live renderer and at least one drawn frame, but not yet on an image
        // in latestFrame().
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return view->isReady() && view->frameCount() > 0; }, 10000));
    }
    void TearDown() override {
        // The window goes first and takes the view with it; the events then processed let the
        // view's farewell messages reach the host while it still exists.
        _window.reset();
        QCoreApplication::processEvents();
        _host.reset();
    }
    QImage grab() { return _window->grabWindow(); }

    // Declared before the host, which is built from its registrar, so it is also destroyed after
    // it.
    engine::PluginRegistry _registry;
    std::unique_ptr<shell::GlSurfaceHost> _host;
    std::unique_ptr<QQuickWindow> _window;
    SurfaceView* view = nullptr;
    Color clear = Color(0xFF0000u);
    std::vector<double> deltas;
};

TEST_F(SurfaceViewTest, ShowsTheFrameDrawnInThePluginsContext) {
    // A counted frame need not have been read back yet, so the image gets a wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->latestFrame().isNull(); }, 5000));
    EXPECT_EQ(view->latestFrame().pixelColor(10, 10), QColor(255, 0, 0));
    // Gives the window time to compose the new frame before it is grabbed.
    QTest::qWait(100);
    const QImage window = grab();
    EXPECT_EQ(window.pixelColor(120, 80).red(), 255) << "the frame is shown inside the item";
    // Red alone proves nothing here, since a white background has it at 255 too; the pixel counts
    // as the frame's colour only if green is 0 as well.
    EXPECT_EQ(window.pixelColor(10, 10).red() == 255 && window.pixelColor(10, 10).green() == 0,
              false)
        << "and nowhere else";
    clear = Color(0x0000FFu);
    view->requestFrame();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return view->latestFrame().pixelColor(10, 10) == QColor(0, 0, 255); }, 5000));
}

TEST_F(SurfaceViewTest, RunningDeliversFrameDeltasInSeconds) {
    // Drops the deltas recorded while the fixture was starting up.
    deltas.clear();
    view->setRunning(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return deltas.size() >= 6; }, 10000));
    view->setRunning(false);
    double total = 0;
    // The first delta has no earlier frame of this run to measure from and is left out, so six
    // deltas give at least five to check. The limit of 1.0 would catch milliseconds, as a 16 ms
    // frame would then read 16.
    for (std::size_t i = 1; i < deltas.size(); ++i) {
        EXPECT_GE(deltas[i], 0.0);
        EXPECT_LT(deltas[i], 1.0);
        total += deltas[i];
    }
    EXPECT_GT(total, 0.0);
    // Stopping still shows the last frame drawn.
    clear = Color(0x00FF00u);
    // The loop is off by now, so this single request has to draw the green frame.
    view->requestFrame();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return view->latestFrame().pixelColor(5, 5) == QColor(0, 255, 0); }, 5000));
}

TEST_F(SurfaceViewTest, AfterFrameCallbacksRunOnceAfterTheNextFrame) {
    int calls = 0;
    const int framesBefore = view->frameCount();
    view->addAfterFrameCallback([&] {
        ++calls;
        // The frame count must already have risen when the callback runs.
        EXPECT_GT(view->frameCount(), framesBefore);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 5000));
    // A second frame with time to finish: a callback that stayed registered would raise the count
    // to 2.
    view->requestFrame();
    QTest::qWait(100);
    EXPECT_EQ(calls, 1);
}

TEST_F(SurfaceViewTest, ResizesItsSurfaceWithTheItemAndPixelRatio) {
    EXPECT_EQ(view->surfacePixelSize(), QSize(160, 100));
    view->setPixelRatio(2.0);
    view->setWidth(80);
    // Size in pixels is item size times ratio: 80 * 2 = 160 and 100 * 2 = 200. The width matches
    // the old one, so it is the height that shows the change.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return view->surfacePixelSize() == QSize(160, 200); }, 5000));
    // The surface can have its new size before a frame of that size arrives, hence the second
    // wait.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return view->latestFrame().size() == QSize(160, 200); }, 5000));
    EXPECT_EQ(view->renderer()->drawingBufferWidth(), 160);
    EXPECT_EQ(view->renderer()->drawingBufferHeight(), 200);
    // This pixel lies below the old height of 100, so it shows that the added area is drawn too.
    EXPECT_EQ(view->latestFrame().pixelColor(150, 190), QColor(255, 0, 0));
}

TEST_F(SurfaceViewTest, ForwardsPointerEventsInItemCoordinates) {
    std::vector<SurfacePointerEvent> events;
    view->setPointerHandler([&](const SurfacePointerEvent& event) { events.push_back(event); });
    QTest::mousePress(_window.get(), Qt::LeftButton, {}, QPoint(50, 40));
    QTest::mouseMove(_window.get(), QPoint(70, 50));
    QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, QPoint(70, 50));
    // Only the first and last events are examined, so the test does not depend on how many moves
    // arrive between them.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().kind, SurfacePointerEvent::Kind::Down);
    EXPECT_EQ(events.front().button, SurfacePointerEvent::Button::Primary);
    // Window position less the item's (40, 30): the press at (50, 40) becomes (10, 10), and the
    // release at (70, 50) becomes (30, 20).
    EXPECT_EQ(events.front().position, QPointF(10, 10));
    EXPECT_EQ(events.back().kind, SurfacePointerEvent::Kind::Up);
    EXPECT_EQ(events.back().position, QPointF(30, 20));
}

TEST_F(SurfaceViewTest, DestroyingTheViewDisposesItsSurface) {
    EXPECT_EQ(_host->viewCount(), 1);
    // A deleted item leaves its parent, so the window will not delete it again in TearDown().
    delete view;
    view = nullptr;
    // The disposal travels as a message, so the host's count drops only after events have run.
    ASSERT_TRUE(QTest::qWaitFor([this] { return _host->viewCount() == 0; }, 5000));
}

TEST(GlSurfaceChannelTest, RefusesBadSizesAndUnknownViews) {
    engine::PluginRegistry registry;
    shell::GlSurfaceHost host(registry.registrarForPlugin(QStringLiteral("GlSurfacePlugin")));
    struct Case {
        const char* method;
        QCborMap arguments;
        const char* code;
    };
    // Each case has one thing wrong: a zero width, an excessive height, an excessive sample count,
    // or an id that this host never gave out. The resize case carries a valid size so that only
    // its id can be refused.
    const Case cases[] = {
        {"create", QCborMap{{QStringLiteral("width"), 0}, {QStringLiteral("height"), 10}},
         "bad_arguments"},
        {"create", QCborMap{{QStringLiteral("width"), 10}, {QStringLiteral("height"), 100000}},
         "bad_arguments"},
        {"create",
         QCborMap{{QStringLiteral("width"), 10},
                  {QStringLiteral("height"), 10},
                  {QStringLiteral("samples"), 99}},
         "bad_arguments"},
        {"resize",
         QCborMap{{QStringLiteral("viewId"), 42},
                  {QStringLiteral("width"), 10},
                  {QStringLiteral("height"), 10}},
         "unknown_view"},
        {"dispose", QCborMap{{QStringLiteral("viewId"), 42}}, "unknown_view"},
    };
    for (const Case& c : cases) {
        const auto reply = call(QString::fromLatin1(c.method), c.arguments);
        EXPECT_EQ(reply.errorCode(), QString::fromLatin1(c.code)) << c.method;
    }
    const auto created = call(QStringLiteral("create"), QCborMap{{QStringLiteral("width"), 64},
                                                                 {QStringLiteral("height"), 32}});
    ASSERT_TRUE(created.isSuccess()) << created.errorMessage().toStdString();
    // The host picks the id, and later requests must send it back.
    const qint64 id = created.value().toMap().value(QStringLiteral("viewId")).toInteger();
    EXPECT_EQ(host.pixelSize(id), QSize(64, 32));
    const auto resized = call(QStringLiteral("resize"), QCborMap{{QStringLiteral("viewId"), id},
                                                                 {QStringLiteral("width"), 20},
                                                                 {QStringLiteral("height"), 30}});
    ASSERT_TRUE(resized.isSuccess());
    EXPECT_EQ(host.pixelSize(id), QSize(20, 30));
    EXPECT_TRUE(
        call(QStringLiteral("dispose"), QCborMap{{QStringLiteral("viewId"), id}}).isSuccess());
    // One view was created and disposed, so zero also shows that the refused creates left none
    // behind.
    EXPECT_EQ(host.viewCount(), 0);
    EXPECT_FALSE(host.makeCurrent(id));
}

} // namespace
} // namespace velmora

// Needs a window system for the view and an OpenGL ES context for the surface;
// without either it reports skipped (77).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Comes before the QApplication, whose constructor ends the process when it can reach no
    // display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "No display: surface view tests skipped\n");
        return 77;
    }
    // The shell plugins bring Qt Widgets, with which QTest takes the application
    // for a QApplication.
    QApplication app(argc, argv);
    // Tried only to learn whether a context can be made; the result is not kept.
    if (!scene3d::EglContext::create()) {
        std::fprintf(stderr, "No OpenGL ES context: surface view tests skipped\n");
        return 77;
    }
    return RUN_ALL_TESTS();
}
