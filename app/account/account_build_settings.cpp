/*
 * Gathers the identity provider settings the program starts from. The values compiled into the
 * build are read first, and the distribution profile name is checked before anything else is
 * filled in. If the run settings name test servers, their issuer then replaces all four addresses
 * and ids, while the profile stays the one from the build.
 */
#include "app/account/account_build_settings.h"

#include "app/account/account_test_servers.h"
#include "app/platform/errors.h"

#include <velmora/build_settings.h>

namespace velmora {

AccountBuildSettings AccountBuildSettings::fromBuild() {
    const QString profileName = QString::fromUtf8(build::kDistributionProfile);
    const std::optional<QuiloDistributionProfile> profile = distributionProfileFromName(profileName);
    // Throwing here means a caller never receives settings that silently kept the default desktop
    // profile.
    if (!profile) {
        throw FormatError("Unknown distribution profile");
    }
    AccountBuildSettings settings;
    settings.issuer = QString::fromUtf8(build::kOidcIssuer);
    settings.clientId = QString::fromUtf8(build::kOidcClientId);
    settings.ticketEndpoint = QString::fromUtf8(build::kOidcTicketEndpoint);
    settings.deletionPage = QString::fromUtf8(build::kAccountDeletionPage);
    settings.profile = *profile;
    if (const auto& servers = AccountTestServers::fromRunSettings()) {
        // The test identity provider keeps the ticket and deletion pages on its own origin.
        settings.issuer = servers->issuer;
        // The other three values follow the test issuer: with an empty issuer all of them are
        // empty too, so no build value is left mixed in. Otherwise the paths are appended
        // directly, so an issuer ending in a slash would give a double slash.
        settings.clientId = servers->issuer.isEmpty() ? QString() : QStringLiteral("velmora");
        settings.ticketEndpoint = servers->issuer.isEmpty() ? QString() : servers->issuer + QStringLiteral("/nakama/ticket");
        settings.deletionPage = servers->issuer.isEmpty() ? QString() : servers->issuer + QStringLiteral("/account/delete");
    }
    return settings;
}

} // namespace velmora
