/*
 * Builds the share buttons from QML snippets and checks their look, the text they share and the
 * rule that one share runs at a time. A fake handler on the share channel records each call and
 * holds its reply, so a test can look at the busy state before letting the share finish. Each
 * button exposes a ShareButtonState, through which the tests read colours, tooltip and request.
 * The last test checks the crop arithmetic on plain images, with no scene.
 */
#include "app/services/cosmetic_service.h"
#include "app/services/share_card_service.h"
#include "app/ui/share/share_button_state.h"
#include "engine/channel_names.h"
#include "engine/messenger.h"

#include <velmora/build_settings.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

void qml_register_types_Velmora_App();

namespace velmora {
namespace {

const QString kChannel = QString::fromLatin1(engine::channels::kShareSheet);

// Holds every share call open until the test answers it.
class HeldShareSheet {
public:
    HeldShareSheet() {
        engine::Messenger::instance().setMethodHandler(
            kChannel, [this](const engine::MethodCall& call, engine::ReplyHandler reply) {
                calls.push_back(call);
                pending.push_back(std::move(reply));
            });
    }
    // The handler captures `this`, so it must be removed before the object goes, or a later share
    // would call into it.
    ~HeldShareSheet() { engine::Messenger::instance().setMethodHandler(kChannel, {}); }
    void answerAll(const QString& answer) {
        // The list is moved out first, because a reply may set off another share, and that would
        // append to `pending` during the loop.
        auto replies = std::move(pending);
        pending.clear();
        for (auto& reply : replies) {
            reply(engine::MethodReply::success(answer));
        }
    }

    std::vector<engine::MethodCall> calls;
    std::vector<engine::ReplyHandler> pending;
};

class ShareButtonsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qml_register_types_Velmora_App(); }

    ShareButtonsTest() { engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    // Returns null when the snippet fails to compile or its root is not an Item. The component may
    // die at the end of this function, since the created object does not depend on it.
    QQuickItem* create(const QByteArray& qml) {
        auto component = std::make_unique<QQmlComponent>(&engine);
        component->setData("import QtQuick\nimport Velmora.App\n" + qml, QUrl());
        QObject* object = component->create();
        EXPECT_TRUE(object) << component->errorString().toStdString();
        if (object != nullptr) {
            // Owned by the scene, so each test frees what it made.
            object->setParent(window.contentItem());
        }
        auto* item = qobject_cast<QQuickItem*>(object);
        if (item != nullptr) {
            // The QObject parent set above only settles ownership; an item is drawn and laid out
            // in the window only through its visual parent.
            item->setParentItem(window.contentItem());
            window.resize(400, 300);
            window.show();
        }
        return item;
    }
    static ShareButtonState* stateOf(QQuickItem* item) {
        return item->property("shareState").value<ShareButtonState*>();
    }

    // Members are destroyed in reverse order: the sheet handler first, then the window with its
    // items, and the engine those items need last.
    QQmlEngine engine;
    QQuickWindow window;
    HeldShareSheet sheet;
};

TEST_F(ShareButtonsTest, ResultButtonRunsOneShareAtATime) {
    QQuickItem* button = create(R"(ShareResultButton {
        title: "Coin Flip"; result: "HEADS"; label: "SHARE"; colors: []; eyebrow: "Classic" })");
    ASSERT_TRUE(button);
    ShareButtonState* state = stateOf(button);
    ASSERT_TRUE(state);
    // With an empty colour list both gradient ends fall back on the theme's primary colour and
    // differ only in alpha, 0.86 against 0.62.
    const QColor primary = QColor::fromRgba(CosmeticService::instance().activeTheme().primary);
    EXPECT_EQ(state->gradientStart(), withAlpha(primary, 0.86));
    EXPECT_EQ(state->gradientEnd(), withAlpha(primary, 0.62));
    EXPECT_EQ(state->tooltip(), QStringLiteral("SHARE"));
    EXPECT_EQ(button->implicitHeight(), 44);
    EXPECT_TRUE(button->isEnabled());

    // Invoking the signal directly bypasses the item's enabled state, so the second tap reaches
    // the handler and has to be refused there.
    QMetaObject::invokeMethod(button, "clicked");
    QMetaObject::invokeMethod(button, "clicked"); // second tap while busy
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sheet.pending.empty(); }, 5000));
    EXPECT_TRUE(state->sharing());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(state->tooltip(), ShareButtonState::kPreparingLabel);
    // Gives a wrongly accepted second share time to arrive before the calls are counted.
    QTest::qWait(50);
    EXPECT_EQ(sheet.calls.size(), 1u);
    const QCborMap args = sheet.calls[0].arguments.toMap();
    EXPECT_EQ(args[QStringLiteral("text")].toString(),
              QStringLiteral("Coin Flip: HEADS\n\nMade with Velmora · ") +
                  QString::fromUtf8(build::kMakerUrl));

    sheet.answerAll(QStringLiteral("success"));
    // The button stays busy until the channel replies, so `sharing` falls only after the held call
    // is answered.
    ASSERT_TRUE(QTest::qWaitFor([state] { return !state->sharing(); }, 3000));
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(ShareButtonsTest, CompactButtonIsARoundIcon) {
    QQuickItem* button = create(R"(ShareResultButton {
        title: "Dice"; result: "7"; label: "SHARE"; compact: true; colors: ["#ff0000", "#0000ff"] })");
    ASSERT_TRUE(button);
    ShareButtonState* state = stateOf(button);
    EXPECT_EQ(button->implicitWidth(), 44);
    // A radius of 999 is far beyond half of the 44 width, so the corners close into a circle.
    EXPECT_EQ(state->cornerRadius(), 999);
    EXPECT_EQ(state->gradientStart(), withAlpha(QColor(Qt::red), 0.86));
    EXPECT_EQ(state->gradientEnd(), withAlpha(QColor(Qt::blue), 0.62));
    EXPECT_EQ(state->iconGlyph(), QString(QChar(0xE80D)));
}

TEST_F(ShareButtonsTest, ShareTextKeepsAnEmptyDetail) {
    QQuickItem* absent = create(R"(ShareResultButton { title: "Coin Flip"; result: "HEADS" })");
    QQuickItem* empty =
        create(R"(ShareResultButton { title: "Coin Flip"; result: "HEADS"; detail: "" })");
    ASSERT_TRUE(absent && empty);
    // No detail and an empty detail are different cases: the first leaves out the dash, the second
    // keeps it with nothing after it.
    EXPECT_TRUE(stateOf(absent)->shareText().startsWith(QStringLiteral("Coin Flip: HEADS\n\n")));
    EXPECT_TRUE(stateOf(empty)->shareText().startsWith(QStringLiteral("Coin Flip: HEADS — \n\n")));
}

TEST_F(ShareButtonsTest, FabPopsInOnlyWithAResult) {
    QQuickItem* fab =
        create(R"(ShareFab { resultVisible: false; title: "Coin Flip"; result: "TAILS" })");
    ASSERT_TRUE(fab);
    ShareButtonState* state = stateOf(fab);
    EXPECT_EQ(fab->scale(), 0);
    EXPECT_FALSE(fab->isEnabled());
    EXPECT_EQ(state->tooltip(), ShareButtonState::kFabTooltip);
    // The signal is sent although the button is disabled, which shows that the handler itself
    // refuses to share without a result.
    QMetaObject::invokeMethod(fab, "clicked");
    QTest::qWait(30);
    EXPECT_TRUE(sheet.calls.empty());

    fab->setProperty("resultVisible", true);
    // Input is allowed as soon as there is a result, while the scale still has to animate from 0
    // to 1.
    EXPECT_TRUE(fab->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([fab] { return fab->scale() == 1.0; }, 2000));
}

TEST_F(ShareButtonsTest, FabAsksForTheSceneOnlyWhenItHasOne) {
    // The capture target must be a sibling in the same QML document, so the button sits in a
    // wrapper and is reached through an alias.
    QQuickItem* fab = create(R"(Item {
        property alias fab: theFab
        Rectangle { id: scene; width: 50; height: 50; color: "green" }
        ShareFab { id: theFab; title: "Dice"; result: "6"; captureItem: scene }
    })");
    ASSERT_TRUE(fab);
    auto* theFab = fab->property("fab").value<QQuickItem*>();
    ShareButtonState* state = stateOf(theFab);
    // Only the presence of the capture callback is tested; it is not called here.
    EXPECT_TRUE(bool(state->request().captureWidget));
    state->setProperty("fab", false); // the result button never captures
    EXPECT_FALSE(bool(state->request().captureWidget));
}

// The card keeps a part of the capture given as fractions of its size.
TEST(ShareButtonCrop, KeepsThePartGivenAsFractionsInWholePixels) {
    QImage image(101, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    // A red block exactly where the dice's crop lands: x 20..80, y 6..26 of 100 x 40.
    for (int y = 6; y < 26; ++y) {
        for (int x = 20; x < 81; ++x) {
            image.setPixelColor(x, y, Qt::red);
        }
    }
    // The left edge is 0.2 × 101 = 20.2, cut to 20, and the top is 0.15 × 40 = 6. Crop pixels (2,
    // 2) and (57, 17) are therefore image pixels (22, 8) and (77, 23), both inside the red block.
    const QImage middle = ShareButtonState::cropped(image, QRectF(0.2, 0.15, 0.6, 0.5));
    EXPECT_EQ(middle.size(), QSize(60, 20)); // 60.6 x 20 truncated
    EXPECT_EQ(middle.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(middle.pixelColor(57, 17), QColor(Qt::red));

    EXPECT_EQ(ShareButtonState::cropped(image, QRectF()).size(), image.size()); // null keeps all
    // 0.001 × 101 is about 0.1, which truncates to a width of 0, so a null image comes back
    // instead of one stretched to a single pixel.
    EXPECT_TRUE(ShareButtonState::cropped(image, QRectF(0.5, 0.5, 0.001, 0.5)).isNull()); // under a pixel
    EXPECT_TRUE(ShareButtonState::cropped(QImage(), QRectF(0.2, 0.15, 0.6, 0.5)).isNull());
}

} // namespace
} // namespace velmora
