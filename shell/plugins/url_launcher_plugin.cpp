/*
 * Opens web links from the App in the desktop's default handler. A request is parsed strictly,
 * checked by isOpenableUrl and then passed to QDesktopServices, and the reply carries whether the
 * desktop accepted it.
 */
#include "engine/channel_names.h"
#include "shell/plugins/desktop_plugins.h"
#include "shell/plugins/plugin_support.h"

#include <QCborMap>
#include <QDesktopServices>
#include <QUrl>

namespace velmora::shell {

// Unlike the sign-in check, plain http is allowed for any host. Schemes such as file or mailto
// fail, so a link cannot start another kind of handler.
bool isOpenableUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QStringLiteral("https") || scheme == QStringLiteral("http"));
}

void registerUrlLauncherPlugin(engine::PluginRegistrar& registrar) {
    addChannelPlugin(
        registrar, engine::channels::kUrlLauncher,
        [](const engine::MethodCall& call, engine::ReplyHandler reply) {
            if (call.method != QStringLiteral("openUrl")) {
                reply(engine::MethodReply::notImplemented(
                    QString::fromLatin1(engine::channels::kUrlLauncher), call.method));
                return;
            }
            // A missing url argument becomes an empty string, which has no host and is refused
            // below.
            const QUrl url(call.arguments.toMap().value(QStringLiteral("url")).toString(),
                           QUrl::StrictMode);
            if (!isOpenableUrl(url)) {
                reply(engine::MethodReply::error(QStringLiteral("unsupported_url"),
                                                 QStringLiteral("Only http and https links can be opened")));
                return;
            }
            reply(engine::MethodReply::success(QDesktopServices::openUrl(url)));
        });
}

// Entry point for code that holds the registry instead of a registrar: it fetches one under the
// plugin's name and registers as usual.
void registerUrlLauncher(engine::PluginRegistry& registry) {
    registerUrlLauncherPlugin(registry.registrarForPlugin(QStringLiteral("UrlLauncherPlugin")));
}

} // namespace velmora::shell
