/*
 * Loads small QML snippets into a window and checks how the effect items behave there: emoji text,
 * a button, a glow, switching result texts, a toast and the vortex. Each test calls show() to
 * build the view, then looks up items by objectName through child(). It changes properties or
 * sends mouse events and lets the event loop run with waitFor() or waitUntil(), because animations
 * need events to be processed. Picture checks read pixels from grabWindow(). The reduced-motion
 * setting is shared by the whole process, so the fixture puts it back around each test.
 */
#include "app/ui/effects/matrix_vortex.h"
#include "app/ui/effects/vortex_painter.h"
#include "engine/platform_settings.h"

#include <QAccessible>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QAccessible>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <vector>

// Declared at global scope on purpose: inside namespace velmora the same name would mean a
// different function, and the link would fail.
void qml_register_types_Velmora_App();

namespace velmora {
namespace {

// Keeps the event loop turning for the given time. A plain sleep would block this thread, and with
// it the timers and animations the tests wait for.
void waitFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Waits until `done` holds or `ms` pass: animations run late on a loaded machine.
template <typename Predicate> bool waitUntil(Predicate done, int ms = 5000) {
    // The condition is tested before any events run, so a state that already holds returns at
    // once.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Asks once more after the loop, so a condition met by the last batch of events still counts.
    // Most callers ignore the result and repeat the check with EXPECT, which prints the actual
    // value on a timeout.
    return done();
}

// Owns the window of one test. Both SetUp and TearDown switch reduced motion off, so a test that
// turns it on, or stops half way at an ASSERT, leaves nothing behind for the next one.
class EffectsViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qml_register_types_Velmora_App(); }

    void SetUp() override { engine::PlatformSettings::instance().setReducedMotion(false); }
    void TearDown() override {
        // The view goes first, so no QML items are left to react when the setting flips back.
        view.reset();
        engine::PlatformSettings::instance().setReducedMotion(false);
    }

    // Builds a window around a snippet and returns its root item. A snippet that fails to compile,
    // or whose root is not a QQuickItem, records a failure and gives null, which is why callers
    // assert on the result before going on.
    QQuickItem* show(const QByteArray& qml, QSize size = QSize(480, 200)) {
        view = std::make_unique<QQuickView>();
        // The root follows the window, so snippets need no size of their own, and a width or
        // height set on the root gives way to the size passed here.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setColor(Qt::black);
        // The module's QML files live in the resources under this prefix.
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(view->engine());
        // The two import lines are put in front of the snippet, so line numbers in an error
        // message count them too.
        component.setData("import QtQuick\nimport Velmora.App\n" + qml, QUrl());
        auto* root = qobject_cast<QQuickItem*>(component.create());
        if (root == nullptr) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        view->setContent(QUrl(), &component, root);
        view->resize(size);
        view->show();
        // A window that is never exposed is recorded as a failure but does not stop show(); the
        // caller still gets its root.
        if (!QTest::qWaitForWindowExposed(view.get())) {
            ADD_FAILURE() << "window not exposed";
        }
        // Leaves time for first frames and layout before a test reads sizes or positions.
        waitFor(50);
        return root;
    }

    // Searches the whole object tree below the root, not the root itself. Gives null when no
    // object has that name or when it is not a T, and needs a successful show() beforehand.
    template <typename T = QQuickItem>
    T* child(const char* name) {
        return view->rootObject()->findChild<T*>(QString::fromLatin1(name));
    }

    // A second show() replaces this view, and pointers from an earlier show() or child() die with
    // it.
    std::unique_ptr<QQuickView> view;
};

// Columns that hold anything but the black background, grouped into glyphs.
std::vector<std::pair<int, int>> inkedSpans(const QImage& image) {
    // Spans are half open, first column included and last excluded. Glyphs need at least one dark
    // column between them, or they merge into one span.
    std::vector<std::pair<int, int>> spans;
    int start = -1;
    // Runs one column past the right edge. That column never counts as inked, so it closes a glyph
    // that touches the edge: ink in columns 510 to 519 of a 520 wide image gives (510, 520).
    for (int x = 0; x <= image.width(); ++x) {
        bool inked = false;
        for (int y = 0; x < image.width() && y < image.height() && !inked; ++y) {
            // The margin above zero keeps very dark pixels, such as faint antialiasing, from
            // joining two glyphs.
            inked = qGray(image.pixel(x, y)) > 24;
        }
        if (inked && start < 0) {
            start = x;
        } else if (!inked && start >= 0) {
            spans.emplace_back(start, x);
            start = -1;
        }
    }
    return spans;
}

int saturatedPixels(const QImage& image, std::pair<int, int> span) {
    int count = 0;
    for (int x = span.first; x < span.second; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            // White or grey has no saturation and fails the first test, while a full yellow passes
            // both. The value test drops near-black pixels, where a tiny channel difference
            // already gives a high saturation.
            count += (c.hsvSaturationF() > 0.45F && c.valueF() > 0.35F) ? 1 : 0;
        }
    }
    return count;
}

// The text colour is white so that a symbol drawn as a plain one-colour glyph has no saturated
// pixels and fails. The spaces in the text supply the dark columns that inkedSpans() needs.
TEST_F(EffectsViewTest, EmojiTextDrawsEverySymbolInColour) {
    auto* root = show(R"(
        Rectangle {
            color: "black"
            EmojiText {
                objectName: "emoji"
                x: 10; y: 10
                text: "⚡ ☀️ ✍️ 🎲"
                size: 64
                color: "white"
            }
        }
    )",
                      QSize(520, 120));
    ASSERT_TRUE(root);
    auto* emoji = child("emoji");
    ASSERT_TRUE(emoji);
    EXPECT_GT(emoji->implicitWidth(), 200);
    const QImage shot = view->grabWindow();
    shot.save(QStringLiteral("emoji_text_screenshot.png"));
    const auto spans = inkedSpans(shot);
    // Stops here on a wrong count, since the spans could then no longer be matched to single
    // symbols.
    ASSERT_EQ(spans.size(), 4U) << "expected four separate glyphs";
    for (const auto& span : spans) {
        EXPECT_GT(saturatedPixels(shot, span), 40) << "glyph at x " << span.first << " is not in colour";
    }
}

TEST_F(EffectsViewTest, EmojiTextWithOnlyTextAndSizeInheritsColourAndWeight) {
    auto* root = show(R"(
        Item { EmojiText { objectName: "plain"; text: "Hi 🎲"; size: 20 } }
    )");
    ASSERT_TRUE(root);
    auto* plain = child("plain");
    ASSERT_TRUE(plain);
    // An invalid colour and a weight of -1 are how the item reports that neither was set.
    EXPECT_FALSE(plain->property("color").value<QColor>().isValid());
    EXPECT_EQ(plain->property("weight").toInt(), -1);
    EXPECT_EQ(plain->property("lineCount").toInt(), 1);
}

TEST_F(EffectsViewTest, JuiceButtonScalesWhilePressedAndFiresOnRelease) {
    // The disabled button adds 100 instead of 1, so a click that wrongly gets through shows up as
    // 101 and cannot be mistaken for a second click on the first button.
    auto* root = show(R"(
        Item {
            property int clicks: 0
            JuiceButton { objectName: "go"; x: 20; y: 20; label: "Flip"; colors: ["#ff3366", "#33ccff"]; onClicked: parent.clicks++ }
            JuiceButton { objectName: "off"; x: 20; y: 110; label: "Off"; enabled: false; onClicked: parent.clicks += 100 }
        }
    )");
    ASSERT_TRUE(root);
    auto* go = child("go");
    auto* off = child("off");
    ASSERT_TRUE(go && off);
    // Mouse events take window coordinates, so the centre is mapped from the item before the press
    // changes its scale.
    const QPoint centre = go->mapToScene(QPointF(go->width() / 2, go->height() / 2)).toPoint();
    QTest::mousePress(view.get(), Qt::LeftButton, {}, centre);
    waitUntil([&] { return std::abs(go->scale() - 0.94) < 1e-6; });
    EXPECT_NEAR(go->scale(), 0.94, 1e-6);
    // Still zero with the button fully pressed in: the click belongs to the release.
    EXPECT_EQ(root->property("clicks").toInt(), 0);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, centre);
    waitUntil([&] { return std::abs(go->scale() - 1.0) < 1e-6; });
    EXPECT_NEAR(go->scale(), 1.0, 1e-6);
    EXPECT_EQ(root->property("clicks").toInt(), 1);

    const QPoint offCentre = off->mapToScene(QPointF(off->width() / 2, off->height() / 2)).toPoint();
    QTest::mousePress(view.get(), Qt::LeftButton, {}, offCentre);
    // Nothing is expected to change, so there is no condition to wait for; the fixed time gives an
    // unwanted press animation a chance to show.
    waitFor(150);
    EXPECT_NEAR(off->scale(), 1.0, 1e-6);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, offCentre);
    waitFor(50);
    EXPECT_EQ(root->property("clicks").toInt(), 1);
}

TEST_F(EffectsViewTest, PulseGlowBreathesOnlyWhileActiveAndMotionIsAllowed) {
    auto* root = show(R"(
        Item {
            property alias glow: glow
            PulseGlow { id: glow; objectName: "glow"; x: 100; y: 20; width: 120; height: 120; color: "#ffd469"
                Rectangle { anchors.fill: parent; radius: 60; color: "#333" } }
        }
    )");
    ASSERT_TRUE(root);
    auto* glow = child("glow");
    ASSERT_TRUE(glow);
    EXPECT_TRUE(glow->property("running").toBool());
    auto* halo = child("pulseGlowHalo");
    ASSERT_TRUE(halo);
    // The breathing scale sits on the halo's parent, so both the halo's visibility and its
    // parent's scale are watched.
    waitUntil([&] { return halo->isVisible() && halo->parentItem()->scale() > 0.97; });
    EXPECT_TRUE(halo->isVisible());
    EXPECT_GT(halo->parentItem()->scale(), 0.97);

    glow->setProperty("active", false);
    // Read without a wait: stopping has to take effect within the property change itself, and the
    // scale must be back at exactly 1.0 and not stay where the animation left it.
    EXPECT_FALSE(glow->property("running").toBool());
    EXPECT_FALSE(halo->isVisible());
    EXPECT_EQ(halo->parentItem()->scale(), 1.0);

    glow->setProperty("active", true);
    EXPECT_TRUE(glow->property("running").toBool());
    // The item is still active here, so the setting alone has to stop it, again with no events
    // processed in between.
    engine::PlatformSettings::instance().setReducedMotion(true);
    EXPECT_FALSE(glow->property("running").toBool());
    EXPECT_EQ(halo->parentItem()->scale(), 1.0);
}

TEST_F(EffectsViewTest, ResultTextSwitchesAnimatedOrAtOnceUnderReducedMotion) {
    auto* root = show(R"(
        JuicyResultText { width: 400; height: 120; text: "HEADS"; glowColor: "#ffd469"; maxFontSize: 48 }
    )");
    ASSERT_TRUE(root);
    // Two slots take turns: HEADS stands in the first, TAILS fades in on the second, and the empty
    // text at the end goes back to the first.
    auto* first = child("resultSlotFirst");
    auto* second = child("resultSlotSecond");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->opacity(), 1.0); // the first text is simply there

    root->setProperty("text", QStringLiteral("TAILS"));
    waitFor(40);
    // Caught in the middle of the change, where the new text is not yet full and the old one not
    // yet gone.
    EXPECT_LT(second->opacity(), 1.0);
    EXPECT_GT(first->opacity(), 0.0);
    // Waits for both slots, as the two fades need not end in the same frame.
    waitUntil([&] { return second->opacity() == 1.0 && first->opacity() == 0.0; });
    EXPECT_EQ(second->opacity(), 1.0);
    EXPECT_EQ(first->opacity(), 0.0);

    root->setProperty("text", QStringLiteral("TAILS")); // the same text again: nothing moves
    waitFor(40);
    EXPECT_EQ(second->opacity(), 1.0);

    engine::PlatformSettings::instance().setReducedMotion(true);
    root->setProperty("text", QString()); // to the empty placeholder, at once
    waitFor(20);
    EXPECT_EQ(first->opacity(), 1.0);
    EXPECT_EQ(second->opacity(), 0.0);
}

TEST_F(EffectsViewTest, RollToastStillAnimatesUnderReducedMotionAndIsALiveRegion) {
    // Set before show(), so the toast is created with reduced motion already on.
    engine::PlatformSettings::instance().setReducedMotion(true);
    auto* root = show(R"(
        RollResultToast { x: 100; y: 50; text: "7"; accent: "#33ccff" }
    )");
    ASSERT_TRUE(root);
    auto* first = child("toastSlotFirst");
    auto* second = child("toastSlotSecond");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->opacity(), 1.0);
    root->setProperty("text", QStringLiteral("Total 11"));
    waitFor(30);
    EXPECT_LT(second->opacity(), 1.0);
    waitUntil([&] { return second->opacity() == 1.0 && first->opacity() == 0.0; });
    EXPECT_EQ(second->opacity(), 1.0);
    EXPECT_EQ(first->opacity(), 0.0);
    EXPECT_GT(root->implicitWidth(), 40);

    // Screen readers hear one alert, shown anew for every text, even for texts
    // that come faster than a pill fades out.
    auto* announcer = child("rollResultAnnouncer");
    ASSERT_TRUE(announcer);
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(announcer);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    QAccessibleInterface* pill = QAccessible::queryAccessibleInterface(first);
    // A pill may have no accessible interface at all; if it has one, it must not be a second
    // alert.
    EXPECT_TRUE(pill == nullptr || pill->role() != QAccessible::AlertMessage) << "one alert, not one per pill";
    int shown = 0;
    // Counts only changes to visible. The signal comes when the value changes, so three counts for
    // three texts mean the announcer was hidden in between.
    QObject::connect(announcer, &QQuickItem::visibleChanged, announcer,
                     [&] { shown += announcer->isVisible() ? 1 : 0; });
    // The first and last texts are equal on purpose: a repeated roll must be announced again.
    for (const char* text : {"You rolled 1", "Fate rolled 4", "You rolled 1"}) {
        root->setProperty("text", QString::fromLatin1(text));
        waitFor(10);
    }
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(alert->text(QAccessible::Name), QStringLiteral("You rolled 1"));

    root->setProperty("text", QString()); // no text: the pill fades out
    waitFor(30);
    // The pill is still fading while the announcer has already gone, so the alert does not outlast
    // its text.
    EXPECT_GT(second->opacity(), 0.0);
    EXPECT_FALSE(announcer->isVisible());
    waitUntil([&] { return !second->isVisible() && !first->isVisible(); });
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
}

// The scene-graph vortex against its painted reference: over black, where
// both add the glyph layer onto the background, and over grey, where the
// vignette darkens the rim under the added glyphs.
TEST_F(EffectsViewTest, VortexRendersLikeItsPainterAndNothingUnderReducedMotion) {
    auto* root = show(R"(
        Rectangle {
            color: "black"
            MatrixVortex {
                objectName: "vortex"
                anchors.fill: parent
                intensity: 1
                seed: 7
                color: "#39ff88"
            }
        }
    )",
                      QSize(480, 320));
    ASSERT_TRUE(root);
    auto* vortex = child<MatrixVortex>("vortex");
    ASSERT_TRUE(vortex);
    // A scene graph that does not run on RHI, such as the software one, skips the comparison.
    if (!QSGRendererInterface::isApiRhiBased(view->rendererInterface()->graphicsApi())) {
        GTEST_SKIP() << "no hardware-style scene graph here";
    }
    // Freezing the time makes a grab repeatable; otherwise two grabs would catch different
    // moments.
    vortex->setFixedTime(1.25);
    const QImage first = view->grabWindow().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(first,
              view->grabWindow().convertToFormat(QImage::Format_RGB32)); // same seed and time

    // The painter gets the frame the item itself uses, so a difference in the pictures comes from
    // the drawing and not from the data.
    const auto frame = vortex->currentFrame();
    ASSERT_TRUE(frame);
    // Grey comes last, because the corner check after the loop relies on it still being the
    // background.
    for (const QColor background : {QColor(Qt::black), QColor(0x606060)}) {
        root->setProperty("color", background);
        const QImage shot = view->grabWindow().convertToFormat(QImage::Format_RGB32);
        QImage reference(shot.size(), QImage::Format_RGB32);
        // The grab is in device pixels; with the same ratio the painter's logical coordinates land
        // on the same pixels.
        reference.setDevicePixelRatio(shot.devicePixelRatio());
        reference.fill(background);
        {
            // The inner scope ends the painter before the pixels of the reference are read.
            QPainter painter(&reference);
            effects::paintVortex(painter, *frame, vortex->color());
        }
        long long difference = 0;
        int lit = 0;
        int litReference = 0;
        // Lit means clearly greener than the background: above 40 over black, above 136 over the
        // grey with green 96.
        const int threshold = background.green() + 40;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb a = shot.pixel(x, y);
                const QRgb b = reference.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b));
                lit += qGreen(a) > threshold ? 1 : 0;
                litReference += qGreen(b) > threshold ? 1 : 0;
            }
        }
        const double pixels = static_cast<double>(shot.width()) * shot.height();
        // Makes sure the reference shows enough glyphs, as two nearly empty pictures would agree
        // trivially. The count may then differ by 8 percent, so 160 pixels for 2000 lit ones.
        EXPECT_GT(litReference, 2000) << background.name().toStdString();
        EXPECT_NEAR(lit, litReference, litReference * 0.08) << background.name().toStdString();
        // Mean channel difference, out of 255.
        EXPECT_LT(difference / (3.0 * pixels), 2.0) << background.name().toStdString();
    }
    // The corners lie in the darkest part of the vignette.
    const QImage grey = view->grabWindow().convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(qGreen(grey.pixel(1, 1)), 0x60);
    // Back to black, so the next comparison with the first grab differs in time alone.
    root->setProperty("color", QColor(Qt::black));

    vortex->setFixedTime(1.30);
    EXPECT_NE(first, view->grabWindow().convertToFormat(QImage::Format_RGB32));

    engine::PlatformSettings::instance().setReducedMotion(true);
    const QImage hidden = view->grabWindow().convertToFormat(QImage::Format_RGB32);
    QImage black(hidden.size(), QImage::Format_RGB32);
    black.setDevicePixelRatio(hidden.devicePixelRatio());
    black.fill(Qt::black);
    EXPECT_EQ(hidden, black);
}

} // namespace
} // namespace velmora
