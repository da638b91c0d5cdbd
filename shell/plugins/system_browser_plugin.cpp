/*
 * Opens sign-in pages in the desktop's browser on request from the App. The handler parses the
 * given text strictly, applies the address rules and passes only an accepted URL to the opener,
 * whose result becomes the reply. The opener can be supplied by the caller, which lets the rules
 * be exercised without starting a browser.
 */
#include "shell/plugins/system_browser_plugin.h"

#include "engine/channel_names.h"
#include "shell/plugins/plugin_support.h"

#include <QCborMap>
#include <QDesktopServices>

namespace velmora::shell {
namespace {

// Authorization addresses carry a state, a nonce and a challenge; 16 KiB is
// far beyond any real one.
constexpr qsizetype kMaxAddressLength = 16384;

// Whole-name comparison on a lower-cased host. QUrl gives IPv6 hosts without brackets, hence the
// bare "::1".
bool isLoopbackHost(const QString& host) {
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") ||
           host == QLatin1String("localhost");
}

} // namespace

bool isOpenableAuthorizationUrl(const QUrl& url) {
    // User information is refused because text before an "@" can pass for the host. The length is
    // measured in encoded form, where one "é" counts as the six characters "%C3%A9".
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        url.toString(QUrl::FullyEncoded).size() > kMaxAddressLength) {
        return false;
    }
    const QString scheme = url.scheme();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && isLoopbackHost(url.host().toLower()));
}

void registerSystemBrowserPlugin(engine::PluginRegistrar& registrar, BrowserOpener opener) {
    if (!opener) {
        opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
    addChannelPlugin(
        registrar, engine::channels::kBrowserAuthorization,
        [opener](const engine::MethodCall& call, engine::ReplyHandler reply) {
            if (call.method != QStringLiteral("openAuthorization")) {
                reply(engine::MethodReply::notImplemented(
                    QString::fromLatin1(engine::channels::kBrowserAuthorization), call.method));
                return;
            }
            const QString text = call.arguments.toMap().value(QStringLiteral("url")).toString();
            // Strict parsing makes malformed text an invalid URL instead of repairing it. A
            // missing argument gives empty text and is refused the same way.
            const QUrl url(text, QUrl::StrictMode);
            // The address is never echoed back: it carries the attempt's state.
            if (text.size() > kMaxAddressLength || !isOpenableAuthorizationUrl(url)) {
                reply(engine::MethodReply::error(QStringLiteral("unsupported_url"),
                                                 QStringLiteral("Only https sign-in pages can be opened")));
                return;
            }
            // An opener that fails still produces a success reply, carrying false.
            reply(engine::MethodReply::success(opener(url)));
        });
}

} // namespace velmora::shell
