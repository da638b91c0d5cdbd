/*
 * Drives the share sheet from the channel call to the reply, with real widgets and a small PNG in
 * a temporary folder. A test sends a method call, finds the visible sheet among the application's
 * top-level widgets, presses one of its buttons and then waits for the reply. The reply arrives
 * only after the sheet has been answered, so sending and waiting are separate steps. Bad requests
 * are expected to fail without a button press.
 */
#include "engine/channel_names.h"
#include "engine/plugin_registry.h"
#include "shell/plugins/feature_plugins.h"
#include "shell/plugins/share_sheet_dialog.h"

#include <QApplication>
#include <QCborArray>
#include <QCborMap>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

const QString kChannel = QString::fromLatin1(engine::channels::kShareSheet);

// Holds one plugin registration and one image per test. The latest reply is kept in a member
// because it comes back while the event loop runs, after send() may already have returned.
class ShareSheetPluginTest : public ::testing::Test {
protected:
    ShareSheetPluginTest() {
        shell::registerShareSheetPlugin(
            registry.registrarForPlugin(QStringLiteral("ShareSheetPlugin")));
        QImage card(108, 135, QImage::Format_ARGB32);
        // One flat, unusual colour lets a saved copy be recognised from a single pixel.
        card.fill(Qt::magenta);
        imagePath = folder.filePath(QStringLiteral("velmora-coin_flip.png"));
        card.save(imagePath);
    }
    ~ShareSheetPluginTest() override {
        // The messenger is shared by the whole process and outlives this fixture. The handler is
        // removed here, before the members are destroyed, so no later call reaches a plugin that
        // is gone.
        engine::Messenger::instance().setMethodHandler(kChannel, {});
    }

    void send(const QString& method, const QCborMap& args) {
        // Drops the previous answer, otherwise answer() would return at once with the result of an
        // earlier call.
        reply.reset();
        engine::Messenger::instance().invokeMethod(
            kChannel, method, args, [this](engine::MethodReply r) { reply = std::move(r); });
    }

    QCborMap fileArgs() const {
        QCborMap file;
        file[QStringLiteral("path")] = imagePath;
        file[QStringLiteral("mimeType")] = QStringLiteral("image/png");
        file[QStringLiteral("name")] = QStringLiteral("velmora-coin_flip.png");
        QCborMap args;
        args[QStringLiteral("files")] = QCborArray{file};
        args[QStringLiteral("subject")] = QStringLiteral("Coin Flip · Velmora");
        // The tags are deliberate: they would vanish from the sheet if the label treated the text
        // as rich text.
        args[QStringLiteral("text")] = QStringLiteral("Coin Flip: <b>HEADS</b>");
        return args;
    }

    // Runs the event loop for up to three seconds until a sheet is on screen, and returns null
    // when none appears, so callers assert on the result before using it.
    shell::ShareSheetDialog* waitForSheet() {
        shell::ShareSheetDialog* found = nullptr;
        (void)QTest::qWaitFor(
            [&found] {
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    // A closed sheet can remain among the top-level widgets until it is deleted.
                    // The visibility check keeps a test that opens two sheets in a row from
                    // picking up the first.
                    if (auto* sheet = qobject_cast<shell::ShareSheetDialog*>(widget);
                        sheet && sheet->isVisible()) {
                        found = sheet;
                    }
                }
                return found != nullptr;
            },
            3000);
        return found;
    }

    QString answer() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return reply.has_value(); }, 3000));
        // A timeout, an error reply and an unimplemented method all become the same marker, which
        // no successful answer in these tests uses.
        return reply && reply->isSuccess() ? reply->value().toString() : QStringLiteral("<error>");
    }

    engine::PluginRegistry registry;
    QTemporaryDir folder;
    QString imagePath;
    std::optional<engine::MethodReply> reply;
};

TEST_F(ShareSheetPluginTest, CopyTextSharesAndShowsTheTextPlain) {
    // The arguments still contain the image, yet shareText must ignore it: no preview is made and
    // Save is disabled.
    send(QStringLiteral("shareText"), fileArgs());
    auto* sheet = waitForSheet();
    ASSERT_TRUE(sheet);
    auto* text = sheet->findChild<QLabel*>(QStringLiteral("shareSheetText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("shareSheetPreview")), nullptr);
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("shareSheetSave"))->isEnabled());
    sheet->findChild<QPushButton*>(QStringLiteral("shareSheetCopy"))->click();
    EXPECT_EQ(answer(), QStringLiteral("success"));
    // The clipboard gets the text with its tags intact, just as it was sent.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Coin Flip: <b>HEADS</b>"));
}

TEST_F(ShareSheetPluginTest, CancelAndClosingAreDismissals) {
    send(QStringLiteral("shareFiles"), fileArgs());
    auto* sheet = waitForSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("shareSheetPreview")));
    EXPECT_EQ(sheet->findChild<QPushButton*>(QStringLiteral("shareSheetSave"))->text(),
              QStringLiteral("Save Image…"));
    sheet->findChild<QPushButton*>(QStringLiteral("shareSheetCancel"))->click();
    EXPECT_EQ(answer(), QStringLiteral("dismissed"));

    send(QStringLiteral("shareFiles"), fileArgs());
    sheet = waitForSheet();
    ASSERT_TRUE(sheet);
    // Closing the window without pressing a button must still answer the call, or the caller would
    // wait forever.
    sheet->close();
    EXPECT_EQ(answer(), QStringLiteral("dismissed"));
}

TEST_F(ShareSheetPluginTest, SaveImageCopiesTheCard) {
    send(QStringLiteral("shareFiles"), fileArgs());
    auto* sheet = waitForSheet();
    ASSERT_TRUE(sheet);
    QString suggested;
    const QString target = folder.filePath(QStringLiteral("saved.png"));
    // Stands in for the file dialog, which would block an unattended run. It records the path
    // offered by the sheet and returns the destination to write.
    sheet->setSaveLocationPicker([&](const QString& path) {
        suggested = path;
        return target;
    });
    sheet->findChild<QPushButton*>(QStringLiteral("shareSheetSave"))->click();
    EXPECT_EQ(answer(), QStringLiteral("success"));
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("/velmora-coin_flip.png")));
    // Reading the colour back from the target proves that an image was really written, beyond the
    // success reply.
    EXPECT_EQ(QImage(target).pixelColor(5, 5), QColor(Qt::magenta));
}

TEST_F(ShareSheetPluginTest, SheetIsDarkPlainlyTitledAndCentredOverTheAppWindow) {
    QWindow app;
    app.setGeometry(200, 100, 800, 600);
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
    // Some platforms do not grant activation, so the wait that follows is bounded and its result
    // is ignored.
    app.requestActivate();
    (void)QTest::qWaitForWindowActive(&app, 1000);
    send(QStringLiteral("shareFiles"), fileArgs());
    auto* sheet = waitForSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Share"));
    // Lightness runs from 0 to 255, so below 60 is clearly dark.
    EXPECT_LT(sheet->palette().color(QPalette::Window).lightness(), 60);
    EXPECT_EQ(sheet->palette().color(QPalette::WindowText), QColor(Qt::white));
    const QPoint offset = sheet->frameGeometry().center() - app.geometry().center();
    // The allowance is the horizontal and vertical offsets added together, leaving room for the
    // window frame. An offset of 15 by 20 gives 35 and passes, while 25 by 20 gives 45 and fails.
    EXPECT_LE(offset.manhattanLength(), 40) << offset.x() << "," << offset.y();
    sheet->findChild<QPushButton*>(QStringLiteral("shareSheetCancel"))->click();
    EXPECT_EQ(answer(), QStringLiteral("dismissed"));
}

TEST(ShareSheetDialog, SavesIntoPicturesOrElseHome) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    // On Unix, QDir::homePath() follows HOME, so the folder choice can be tested on an empty home.
    // The old value is put back at the end for the tests that run later.
    qputenv("HOME", home.path().toUtf8());
    EXPECT_EQ(shell::ShareSheetDialog::saveFolder(), QDir::homePath());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
    EXPECT_EQ(shell::ShareSheetDialog::saveFolder(),
              QDir(home.path()).filePath(QStringLiteral("Pictures")));
    qputenv("HOME", oldHome);
}

TEST_F(ShareSheetPluginTest, RefusesFilesThatAreNotAPng) {
    QCborMap args = fileArgs();
    // The CBOR containers hand out copies, so the changed file map has to be put into a new array
    // and stored in args again.
    QCborMap file = args[QStringLiteral("files")].toArray()[0].toMap();
    file[QStringLiteral("path")] = folder.filePath(QStringLiteral("missing.png"));
    args[QStringLiteral("files")] = QCborArray{file};
    send(QStringLiteral("shareFiles"), args);
    EXPECT_EQ(answer(), QStringLiteral("<error>"));
    send(QStringLiteral("shareFiles"), QCborMap());
    EXPECT_EQ(answer(), QStringLiteral("<error>"));
    // An unknown method has to end in a reply as well, not in silence.
    send(QStringLiteral("sharePigeon"), QCborMap());
    EXPECT_EQ(answer(), QStringLiteral("<error>"));
}

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Must be set before QApplication is constructed, because that is when the platform plugin
        // is chosen. A value given by the caller is respected.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
