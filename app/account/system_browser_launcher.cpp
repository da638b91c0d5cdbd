/*
 * Forwards an address to the shell over a named channel and turns the reply into a plain bool,
 * with a channel failure counted as not opened.
 */
#include "app/account/system_browser_launcher.h"

#include "app/platform/channel_client.h"
#include "app/platform/channel_failure.h"
#include "engine/channel_names.h"

#include <QCborMap>

namespace velmora {
namespace {

QCoro::Task<bool> openThrough(const char* channel, QString method, QUrl address) {
    QCborMap arguments;
    // The encoded form keeps escapes in the query, so the browser receives a valid address.
    arguments[QStringLiteral("url")] = address.toString(QUrl::FullyEncoded);
    try {
        const QCborValue opened =
            co_await invokeChannel(QString::fromLatin1(channel), std::move(method), arguments);
        // A reply of any other type or value counts as not opened.
        co_return opened.isTrue();
    } catch (const ChannelFailure&) {
        co_return false;
    }
}

} // namespace

QCoro::Task<bool> openInSystemBrowser(QUrl address) {
    return openThrough(engine::channels::kBrowserAuthorization, QStringLiteral("openAuthorization"),
                       std::move(address));
}

QCoro::Task<bool> openAccountPage(QUrl address) {
    return openThrough(engine::channels::kUrlLauncher, QStringLiteral("openUrl"), std::move(address));
}

} // namespace velmora
