/*
 * Reads the local test servers from environment variables once per process and, on request, makes
 * the account layer trust their certificate authority alone. Trust depends on that one cached
 * result, so a build without the test setting, or a run that names no game server, leaves it
 * untouched.
 */
#include "app/account/account_test_servers.h"

#include "app/account/account_network_access.h"

#include <QDebug>
#include <QFile>

#include <velmora/build_settings.h>

namespace velmora {
namespace {

std::optional<AccountTestServers> readRunSettings() {
    if constexpr (!build::kAccountTestServers) {
        return std::nullopt;
    }
    AccountTestServers servers;
    servers.gameServerOrigin = qEnvironmentVariable("VELMORA_TEST_GAME_SERVER_URL");
    // The game server's address is the switch: without it the other variables are not even read.
    if (servers.gameServerOrigin.isEmpty()) {
        return std::nullopt;
    }
    servers.gameServerClientKey = qEnvironmentVariable("VELMORA_TEST_GAME_SERVER_CLIENT_KEY");
    servers.issuer = qEnvironmentVariable("VELMORA_TEST_OIDC_ISSUER");
    QFile authority(qEnvironmentVariable("VELMORA_TEST_ACCOUNT_CA_FILE"));
    if (authority.open(QIODevice::ReadOnly)) {
        servers.authorities = QSslCertificate::fromData(authority.readAll(), QSsl::Pem);
    }
    return servers;
}

} // namespace

const std::optional<AccountTestServers>& AccountTestServers::fromRunSettings() {
    // Initialised on the first call, so later changes to the environment have no effect.
    static const std::optional<AccountTestServers> servers = readRunSettings();
    return servers;
}

void AccountTestServers::applyTrust() {
    static bool applied = false;
    const auto& servers = fromRunSettings();
    if (applied || !servers) {
        return;
    }
    applied = true;
    // Only the named authority is trusted then, never the system's as well.
    AccountNetworkAccess::trustOnlyForTesting(servers->authorities);
    qInfo().noquote() << "[AppPlatform] Test account servers in use.";
}

} // namespace velmora
