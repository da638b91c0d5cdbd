/*
 * Drives the option dialog in a window of its own and checks its layout, the choice it reports and
 * that it closes. Each test calls open, which builds a small QML host, shows the dialog and waits
 * for its tiles. The test then clicks or types through window events, waits until the dialog is
 * hidden and reads the list of reports the host has gathered. The program's main function
 * registers the QML types and picks the style before the first test runs.
 */
#include "app/services/cosmetic_service.h"
#include "app/wheel/wheel_workshop_choice.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

// Generated by Qt's build of the QML module and declared by hand here, so that main can register
// the module's C++ types.
void qml_register_types_Velmora_App();

using namespace velmora;

namespace {

// The dialog on its own in a window over the stage backdrop, recording every
// reported choice. The wheel it belongs to holds 31 options.
constexpr auto kHost = R"(
import QtQuick
import Velmora.App

Window {
    id: root
    visible: true
    property var reports: []
    property alias workshop: workshop
    WheelWorkshopStageBackdrop {
        objectName: "backdrop"
        anchors.fill: parent
    }
    WheelOptionWorkshop {
        id: workshop
        remainingSlots: 1
        onChoiceMade: (kind, text) => root.reports = root.reports.concat([[kind, text]])
    }
}
)";

// The window comes from the engine and must be destroyed first. TearDown does so explicitly, and
// the declaration order of the two pointers gives the same result.
class WorkshopView : public ::testing::Test {
protected:
    void SetUp() override { CosmeticService::setInstance(&cosmetics); }
    void TearDown() override {
        _window.reset();
        _engine.reset();
        CosmeticService::setInstance(nullptr);
    }

    void open(int width, int height) {
        // A second open replaces the window before the engine it came from.
        _window.reset();
        _engine = std::make_unique<QQmlEngine>();
        // The module's QML files live in resources; the build folder holds only its qmldir.
        _engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(_engine.get());
        component.setData(kHost, QUrl());
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The caller owns what create returns. The cast yields null if the root object is not a
        // window, which the next check catches.
        _window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(_window, nullptr);
        _window->resize(width, height);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
        workshop()->setProperty("visible", true);
        // Showing the dialog does not make its tiles available at once. The fourth tile is
        // awaited, then another 300 ms pass before a test measures or clicks anything.
        ASSERT_TRUE(waitUntil([&] { return item("wheelWorkshopTile_3") != nullptr; }));
        QTest::qWait(300);
    }

    QObject* workshop() const { return _window->property("workshop").value<QObject*>(); }
    QVariantList reports() const { return _window->property("reports").toList(); }
    bool isOpen() const { return workshop()->property("visible").toBool(); }

    // Walks the tree of visual children depth first and returns the first visible item with this
    // name, or null. The null result lets it serve as a condition to wait on.
    QQuickItem* item(const QString& name) const {
        QQuickItem* found = nullptr;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            if (found != nullptr || at == nullptr) {
                return;
            }
            if (at->objectName() == name && at->isVisible()) {
                found = at;
                return;
            }
            for (QQuickItem* child : at->childItems()) {
                walk(child);
            }
        };
        // The window's overlay, where popups live, is a child of its content item.
        walk(_window->contentItem());
        return found;
    }

    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        // Mouse events take window coordinates, so the item's own centre is mapped to the scene
        // first.
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(_window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // QTest types strings into widgets only; a window gets one key at a time.
    void type(const QString& text) {
        for (const QChar c : text) {
            // A character outside Latin-1 becomes zero here, so test texts must stay within that
            // set.
            QTest::keyClick(_window.get(), c.toLatin1());
        }
    }

    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
        return QTest::qWaitFor(condition, timeoutMs);
    }

    CosmeticService cosmetics;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;
};

// Builds the pair that the host stores for one choice. The kind is compared as a plain number, and
// the text stays empty for choices that carry none.
QVariantList report(WheelWorkshopKind kind, const QString& text = {}) {
    return {static_cast<int>(kind), text};
}

TEST_F(WorkshopView, TilesShareARowOnlyWhenTheContentIsWide) {
    const struct {
        int windowWidth;
        bool twoPerRow;
    } cases[] = {{500, false}, {1000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowWidth);
        // The second pass replaces the window, so items found in the first must not be kept across
        // passes.
        open(c.windowWidth, 900);
        QQuickItem* first = item(QStringLiteral("wheelWorkshopTile_0"));
        QQuickItem* second = item(QStringLiteral("wheelWorkshopTile_1"));
        QQuickItem* third = item(QStringLiteral("wheelWorkshopTile_2"));
        ASSERT_TRUE(first && second && third);
        EXPECT_EQ(first->y() == second->y(), c.twoPerRow);
        // Holds in both layouts: the third tile starts the second row when two share a row, and is
        // the third row otherwise.
        EXPECT_GT(third->y(), first->y());
        EXPECT_LE(workshop()->property("width").toReal(), 610);
    }
}

TEST_F(WorkshopView, ShowsTitleAndSlotNote) {
    open(800, 900);
    ASSERT_NE(item(QStringLiteral("wheelWorkshopTitle")), nullptr);
    EXPECT_EQ(item(QStringLiteral("wheelWorkshopTitle"))->property("text").toString(),
              "BUILD YOUR WHEEL");
    // The host sets one remaining slot, so the note uses the singular.
    EXPECT_EQ(item(QStringLiteral("wheelWorkshopSlotNote"))->property("text").toString(),
              "1 wheel slot available");
    EXPECT_LE(workshop()->property("height").toReal(), 720);
}

TEST_F(WorkshopView, ATileClosesWithItsKind) {
    open(800, 900);
    click(item(QStringLiteral("wheelWorkshopTile_1")));
    ASSERT_TRUE(waitUntil([&] { return !isOpen(); }));
    // The explicit QVariant keeps the report as one nested entry; without it the braces could be
    // read as a copy of the inner list.
    EXPECT_EQ(reports(), QVariantList{QVariant(report(WheelWorkshopKind::Food))});
}

TEST_F(WorkshopView, TheMixCardClosesWithMix) {
    open(800, 900);
    click(item(QStringLiteral("wheelWorkshopMix")));
    ASSERT_TRUE(waitUntil([&] { return !isOpen(); }));
    EXPECT_EQ(reports(), QVariantList{QVariant(report(WheelWorkshopKind::Mix))});
}

TEST_F(WorkshopView, TypedTextIsReportedTrimmed) {
    open(800, 900);
    QQuickItem* field = item(QStringLiteral("wheelWorkshopTextField"));
    QQuickItem* add = item(QStringLiteral("wheelWorkshopAddTyped"));
    ASSERT_TRUE(field && add);
    EXPECT_FALSE(add->isEnabled());
    click(field);
    type(QStringLiteral("   "));
    EXPECT_FALSE(add->isEnabled()) << "blank text cannot be added";
    // The field now holds three spaces, "Tacos" and two more spaces, yet the report must contain
    // just "Tacos".
    type(QStringLiteral("Tacos  "));
    ASSERT_TRUE(waitUntil([&] { return add->isEnabled(); }));
    click(add);
    ASSERT_TRUE(waitUntil([&] { return !isOpen(); }));
    EXPECT_EQ(reports(),
              QVariantList{QVariant(report(WheelWorkshopKind::Manual, QStringLiteral("Tacos")))});
}

TEST_F(WorkshopView, TheReturnKeySubmitsToo) {
    open(800, 900);
    click(item(QStringLiteral("wheelWorkshopTextField")));
    type(QStringLiteral(" Sushi "));
    QTest::keyClick(_window.get(), Qt::Key_Return);
    // A second Return straight after the first must not add a second report.
    QTest::keyClick(_window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !isOpen(); }));
    // Gives a late extra report time to arrive, so the comparison would notice it.
    QTest::qWait(50);
    EXPECT_EQ(reports(),
              QVariantList{QVariant(report(WheelWorkshopKind::Manual, QStringLiteral("Sushi")))});
}

TEST_F(WorkshopView, CloseReportsNothing) {
    open(800, 900);
    click(item(QStringLiteral("wheelWorkshopClose")));
    ASSERT_TRUE(waitUntil([&] { return !isOpen(); }));
    QTest::qWait(50);
    EXPECT_TRUE(reports().isEmpty());
}

} // namespace

// Views need a real window: without a display the whole executable skips.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Runs if a display is set or the offscreen platform is chosen; the offscreen platform needs
    // no display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariable("QT_QPA_PLATFORM") != QStringLiteral("offscreen")) {
        std::cout << "No display; view tests skipped\n";
        // 77 is the exit status that test drivers such as Automake's take as skipped, not failed.
        return 77;
    }
    QGuiApplication app(argc, argv);
    qml_register_types_Velmora_App();
    // Qt Quick Controls needs its style chosen before any QML that imports the controls is loaded,
    // so this comes before the tests.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    return RUN_ALL_TESTS();
}
