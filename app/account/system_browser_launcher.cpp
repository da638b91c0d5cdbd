#include "app/account/system_browser_launcher.h"

#include "app/platform/channel_client.h"
#include "app/platform/channel_failure.h"
#include "engine/channel_names.h"

#include <QCborMap>

namespace velmora {

QCoro::Task<bool> openInSystemBrowser(QUrl address) {
    QCborMap arguments;
    arguments[QStringLiteral("url")] = address.toString(QUrl::FullyEncoded);
    try {
        const QCborValue opened = co_await invokeChannel(
            QString::fromLatin1(engine::channels::kBrowserAuthorization), QStringLiteral("openAuthorization"),
            arguments);
        co_return opened.isTrue();
    } catch (const ChannelFailure&) {
        co_return false;
    }
}

} // namespace velmora
