// Renders the share sheet over an app-sized window for a look by eye:
// share_sheet_screenshot <output.png>. Needs an X display.
#include "app/services/share_card_painter.h"
#include "app/services/share_card_service.h"
#include "engine/channel_names.h"
#include "engine/messenger.h"
#include "engine/plugin_registry.h"
#include "shell/plugins/feature_plugins.h"
#include "shell/plugins/share_sheet_dialog.h"

#include <QApplication>
#include <QCborArray>
#include <QCborMap>
#include <QPixmap>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

using namespace velmora;

// Shows a dark window, paints a sample card, opens the sheet through the same channel call the app
// uses, and grabs the screen. Returns 2 when the output path is missing and 1 when the window
// never appears or the picture cannot be written.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: share_sheet_screenshot <output.png>\n";
        return 2;
    }
    QQuickWindow window;
    window.setColor(QColor(0x0A, 0x05, 0x0A));
    // Position and size match the rectangle grabbed below.
    window.setGeometry(0, 0, 1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    window.requestActivate();
    (void)QTest::qWaitForWindowActive(&window, 1000);

    ShareCardPainter::Input input;
    input.content.title = QStringLiteral("Coin Flip");
    input.content.result = QStringLiteral("HEADS");
    input.content.detail = QStringLiteral("Today");
    input.content.eyebrow = QStringLiteral("Classic Ember");
    input.colors = ShareCardColors::fromList({QColor(0xFFFFC107), QColor(0xFFE08050)});
    // The folder and the card in it are deleted when main returns, so the file is there for as
    // long as the sheet is open.
    QTemporaryDir folder;
    const QString card = folder.filePath(QStringLiteral("velmora-coin_flip.png"));
    // PNG is lossless, so the quality of 50 affects compression and not the pixels.
    ShareCardService::encodableCard(ShareCardPainter::render(input)).save(card, "PNG", 50);

    engine::PluginRegistry registry;
    shell::registerShareSheetPlugin(registry.registrarForPlugin(QStringLiteral("ShareSheetPlugin")));
    QCborMap file;
    file[QStringLiteral("path")] = card;
    file[QStringLiteral("mimeType")] = QStringLiteral("image/png");
    file[QStringLiteral("name")] = QStringLiteral("velmora-coin_flip.png");
    QCborMap args;
    args[QStringLiteral("files")] = QCborArray{file};
    args[QStringLiteral("subject")] = QStringLiteral("Coin Flip · Velmora");
    args[QStringLiteral("text")] = QStringLiteral("Coin Flip: HEADS\n\nMade with Velmora");
    engine::Messenger::instance().invokeMethod(QString::fromLatin1(engine::channels::kShareSheet),
                                               QStringLiteral("shareFiles"), args,
                                               [](engine::MethodReply) {});
    // The call does not wait for an answer. This pause runs the event loop so the sheet can open
    // and paint.
    QTest::qWait(800);
    // Window id 0 means the whole screen. The sheet is a window of its own, so grabbing the app
    // window by its id could leave it out.
    const QPixmap shot = window.screen()->grabWindow(0, 0, 0, 1280, 800);
    // Closed after the grab, so that the sheet is in the picture but does not outlast the
    // registry.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<shell::ShareSheetDialog*>(widget) != nullptr) {
            widget->close();
        }
    }
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::cerr << "could not write " << argv[1] << "\n";
        return 1;
    }
    std::cout << argv[1] << "\n";
    return 0;
}
