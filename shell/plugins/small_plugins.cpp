/*
 * Answers four small platform channels for the App and marks a fifth, the web view, as inactive.
 * Each active channel gets one lambda, which picks its work by method name and replies before it
 * returns, so nothing is remembered between calls. Apart from the window that the raise handler
 * watches, the handlers hold no state. A method name that a handler does not know ends in a shared
 * not-implemented reply.
 */
#include "engine/channel_names.h"
#include "shell/plugins/desktop_plugins.h"
#include "shell/plugins/plugin_support.h"
#include "velmora/build_settings.h"

#include <QCborMap>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>
#include <QWindow>

namespace velmora::shell {
namespace {

// The four handlers end here for foreign method names. The reply names both channel and method, so
// the App can tell an absent method from one that failed.
engine::MethodReply unknown(const char* channel, const engine::MethodCall& call) {
    return engine::MethodReply::notImplemented(QString::fromLatin1(channel), call.method);
}

} // namespace

// Qt only computes these paths: the directory may not exist yet, and the string is empty when no
// location can be determined. Both cases are still sent as success, so the App has to create or
// check the folder itself.
void registerPathProviderPlugin(engine::PluginRegistrar& registrar) {
    addChannelPlugin(registrar, engine::channels::kPathProvider,
                     [](const engine::MethodCall& call, engine::ReplyHandler reply) {
                         if (call.method == QStringLiteral("applicationSupportDirectory")) {
                             reply(engine::MethodReply::success(QStandardPaths::writableLocation(
                                 QStandardPaths::AppDataLocation)));
                         } else if (call.method == QStringLiteral("documentsDirectory")) {
                             reply(engine::MethodReply::success(QStandardPaths::writableLocation(
                                 QStandardPaths::DocumentsLocation)));
                         } else {
                             reply(unknown(engine::channels::kPathProvider, call));
                         }
                     });
}

void registerPackageInfoPlugin(engine::PluginRegistrar& registrar) {
    addChannelPlugin(registrar, engine::channels::kPackageInfo,
                     [](const engine::MethodCall& call, engine::ReplyHandler reply) {
                         if (call.method != QStringLiteral("getAll")) {
                             reply(unknown(engine::channels::kPackageInfo, call));
                             return;
                         }
                         QCborMap info;
                         info[QStringLiteral("appName")] = QString::fromUtf8(build::kProductName);
                         // A fixed identifier, unlike the name and version around it, which follow
                         // the build settings.
                         info[QStringLiteral("packageName")] = QStringLiteral("velmora");
                         info[QStringLiteral("version")] = QString::fromUtf8(build::kVersion);
                         reply(engine::MethodReply::success(info));
                     });
}

void registerWindowRaisePlugin(engine::PluginRegistrar& registrar, QWindow* window) {
    // The handler can outlive the window. QPointer turns null when the window is destroyed, where
    // a captured raw pointer would dangle.
    QPointer<QWindow> target(window);
    addChannelPlugin(registrar, engine::channels::kWindowRaise,
                     [target](const engine::MethodCall& call, engine::ReplyHandler reply) {
                         if (call.method != QStringLiteral("raise")) {
                             reply(unknown(engine::channels::kWindowRaise, call));
                             return;
                         }
                         // raise changes the stacking order and requestActivate asks for the
                         // keyboard focus, which the window system may refuse.
                         if (target) {
                             target->raise();
                             target->requestActivate();
                         }
                         // True means that the window still existed, not that it reached the
                         // front.
                         reply(engine::MethodReply::success(bool(target)));
                     });
}

void registerFileSelectorPlugin(engine::PluginRegistrar& registrar) {
    addChannelPlugin(
        registrar, engine::channels::kFileSelector,
        [](const engine::MethodCall& call, engine::ReplyHandler reply) {
            // A missing argument map or title becomes an empty string.
            const QString title = call.arguments.toMap().value(QStringLiteral("title")).toString();
            if (call.method == QStringLiteral("openFile")) {
                // The static dialog call blocks in its own event loop until the user closes it, so
                // the reply can come much later while other events are still handled.
                const QString path = QFileDialog::getOpenFileName(nullptr, title);
                // Cancelling yields an empty path, which is sent as null so that the App can tell
                // it from a chosen file.
                reply(engine::MethodReply::success(path.isEmpty() ? QCborValue(QCborValue::Null)
                                                                  : QCborValue(path)));
            } else if (call.method == QStringLiteral("saveFile")) {
                const QString name =
                    call.arguments.toMap().value(QStringLiteral("suggestedName")).toString();
                // The suggested name goes in as the dialog's starting path, which preselects it as
                // the file name.
                const QString path = QFileDialog::getSaveFileName(nullptr, title, name);
                reply(engine::MethodReply::success(path.isEmpty() ? QCborValue(QCborValue::Null)
                                                                  : QCborValue(path)));
            } else {
                reply(unknown(engine::channels::kFileSelector, call));
            }
        });
}

void registerWebViewPlugin(engine::PluginRegistrar& registrar) {
    addInactivePlugin(registrar, engine::channels::kWebView,
                      QStringLiteral("No web view is available in the desktop build"));
}

} // namespace velmora::shell
