/*
 * Builds the game server's endpoint from settings and rejects malformed ones with a FormatError
 * before a client can use them. fromEnvironment picks the source: the test servers of the run
 * settings first, then the build settings. Both routes end in the two-argument parse, which does
 * the checking.
 */
#include "app/account/nakama_endpoint.h"

#include "app/account/account_test_servers.h"
#include "app/platform/errors.h"

#include <QUrl>

#include <velmora/build_settings.h>

namespace velmora {

NakamaEndpoint::NakamaEndpoint(QString host, int port, bool ssl, QString serverKey)
    : _host(std::move(host)), _port(port), _ssl(ssl), _serverKey(std::move(serverKey)) {}

std::optional<NakamaEndpoint> NakamaEndpoint::fromEnvironment() {
    if (const auto& servers = AccountTestServers::fromRunSettings()) {
        return parse(servers->gameServerOrigin, servers->gameServerClientKey);
    }
    if (QString::fromUtf8(build::kGameServerUrl).isEmpty()) {
        return std::nullopt;
    }
    return parse();
}

NakamaEndpoint NakamaEndpoint::parse() {
    return parse(QString::fromUtf8(build::kGameServerUrl),
                 QString::fromUtf8(build::kGameServerClientKey));
}

NakamaEndpoint NakamaEndpoint::parse(const QString& origin, const QString& serverKey) {
    const QUrl url(origin, QUrl::StrictMode);
    if (origin.isEmpty() || !url.isValid() || url.scheme().isEmpty() || url.host().isEmpty() ||
        !url.userInfo().isEmpty() || !url.query().isEmpty() || !url.fragment().isEmpty()) {
        throw FormatError("Invalid Nakama endpoint");
    }
    // A lone slash is tolerated and then dropped, since only host and port are kept.
    if (!url.path().isEmpty() && url.path() != QLatin1String("/")) {
        throw FormatError("Invalid Nakama endpoint");
    }
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
        throw FormatError("Nakama endpoint must use HTTP(S)");
    }
    // Plain http passes the test above only to get its own message here; just https goes on.
    if (scheme != QLatin1String("https")) {
        throw FormatError("Release Nakama endpoint must use HTTPS");
    }
    if (serverKey.contains(QLatin1Char('\r')) || serverKey.contains(QLatin1Char('\n'))) {
        throw FormatError("Invalid Nakama client server key");
    }
    // Only https gets here, so ssl is always true. An origin without a port gets 443, one ending
    // in :8443 keeps 8443.
    return NakamaEndpoint(url.host(), url.port(443), true, serverKey);
}

} // namespace velmora
