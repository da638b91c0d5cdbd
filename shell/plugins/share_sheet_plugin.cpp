/*
 * Answers share requests by opening a share dialog and replying when it closes. A request is
 * checked first for a widget application, then for its method and, with shareFiles, for a usable
 * PNG; failures are answered at once. Otherwise the dialog is created, attached to the app's
 * window, placed and opened without blocking. The dialog owns itself from then on, and its
 * finished signal carries the reply with the outcome.
 */
#include "engine/channel_names.h"
#include "shell/plugins/feature_plugins.h"
#include "shell/plugins/plugin_support.h"
#include "shell/plugins/share_sheet_dialog.h"

#include <QApplication>
#include <QCborArray>
#include <QCborMap>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace velmora::shell {
namespace {

using engine::MethodReply;

// Centres the sheet over the app's window (or the anchor's screen without
// one), kept within that screen.
void placeOver(QDialog& dialog, QWindow* over, const QRectF& anchor) {
    // The layout has to settle before the size hint is used for the frame.
    dialog.adjustSize();
    const QPoint centre = over != nullptr ? over->geometry().center()
                                          : anchor.center().toPoint();
    QRect frame(QPoint(), dialog.sizeHint());
    frame.moveCenter(centre);
    // No screen contains the centre when the window lies outside them all; the frame then stays
    // unclamped.
    if (QScreen* screen = QGuiApplication::screenAt(centre)) {
        const QRect area = screen->availableGeometry();
        // With an area from 0 to 999 and a frame 400 wide, the left edge may be at most 599, so
        // 750 becomes 599. A frame 1200 wide would give an upper bound of -201; the inner max
        // raises it to 0, because std::clamp requires its upper bound not to be below the lower.
        frame.moveLeft(std::clamp(frame.left(), area.left(),
                                  std::max(area.left(), area.right() - frame.width())));
        frame.moveTop(std::clamp(frame.top(), area.top(),
                                 std::max(area.top(), area.bottom() - frame.height())));
    }
    dialog.move(frame.topLeft());
}

// Missing or non-numeric fields read as 0, so a request without an anchor gives an empty rectangle
// at the origin.
QRectF anchorFrom(const QCborMap& map) {
    return QRectF(map.value(QStringLiteral("x")).toDouble(),
                  map.value(QStringLiteral("y")).toDouble(),
                  map.value(QStringLiteral("width")).toDouble(),
                  map.value(QStringLiteral("height")).toDouble());
}

void share(const engine::MethodCall& call, engine::ReplyHandler reply) {
    // Widgets need a QApplication; creating the dialog under a plain QGuiApplication would abort
    // the process.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        reply(MethodReply::error(QStringLiteral("unavailable"),
                                 QStringLiteral("No share sheet without widgets")));
        return;
    }
    const QCborMap args = call.arguments.toMap();
    const QString text = args.value(QStringLiteral("text")).toString();
    const QString subject = args.value(QStringLiteral("subject")).toString();
    QString imagePath;
    QString name;
    if (call.method == QStringLiteral("shareFiles")) {
        const QCborArray files = args.value(QStringLiteral("files")).toArray();
        // Only the first file of the list is used; an empty list gives an empty path, which is
        // refused below.
        const QCborMap first = files.isEmpty() ? QCborMap() : files.first().toMap();
        imagePath = first.value(QStringLiteral("path")).toString();
        // Directory parts are stripped, so "a/b.png" becomes "b.png" and the suggestion stays
        // within the folder the dialog picks.
        name = QFileInfo(first.value(QStringLiteral("name")).toString()).fileName();
        if (imagePath.isEmpty() || !QFileInfo(imagePath).isFile() ||
            first.value(QStringLiteral("mimeType")).toString() != QStringLiteral("image/png")) {
            reply(MethodReply::error(QStringLiteral("bad_arguments"),
                                     QStringLiteral("A PNG file to share is required")));
            return;
        }
    } else if (call.method != QStringLiteral("shareText")) {
        reply(MethodReply::notImplemented(QString::fromLatin1(engine::channels::kShareSheet),
                                          call.method));
        return;
    }

    // The app's window is a Qt Quick window, not a widget: the sheet is tied
    // to it as a transient child so it stays above it and centres over it.
    QWindow* appWindow = QGuiApplication::focusWindow();
    // No window has focus while another application is active, so the first top-level window
    // stands in. The pointer can still be null, and placement then uses the anchor.
    if (appWindow == nullptr && !QGuiApplication::topLevelWindows().isEmpty()) {
        appWindow = QGuiApplication::topLevelWindows().first();
    }
    auto* dialog = new ShareSheetDialog(subject, text, imagePath,
                                        name.isEmpty() ? QStringLiteral("velmora.png") : name,
                                        QApplication::activeWindow());
    // Nothing else keeps the dialog, so closing it must also delete it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (appWindow != nullptr && dialog->parentWidget() == nullptr) {
        // Asking for winId forces the native window into being; until then windowHandle returns
        // null.
        dialog->winId();
        dialog->windowHandle()->setTransientParent(appWindow);
    }
    placeOver(*dialog, appWindow, anchorFrom(args.value(QStringLiteral("anchor")).toMap()));
    // Answered when the sheet closes; the caller keeps the file until then.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, reply = std::move(reply)](int) {
        // The outcome can still be read here because delete-on-close defers the deletion to the
        // event loop.
        reply(MethodReply::success(dialog->outcome() == ShareSheetDialog::Outcome::Shared
                                       ? QStringLiteral("success")
                                       : QStringLiteral("dismissed")));
    });
    // Unlike exec, open returns at once, so share ends before the reply is sent.
    dialog->open();
}

} // namespace

void registerShareSheetPlugin(engine::PluginRegistrar& registrar) {
    // The handler keeps no state between calls, so a plain function is enough.
    addChannelPlugin(registrar, engine::channels::kShareSheet, share);
}

} // namespace velmora::shell
