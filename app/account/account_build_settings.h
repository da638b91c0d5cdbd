#pragma once

#include "app/account/distribution_policy.h"

#include <QString>

namespace velmora {

// The identity-provider settings as the build wrote them, unparsed.
struct AccountBuildSettings {
    QString issuer;
    QString clientId;
    QString ticketEndpoint;
    QString deletionPage;
    QuiloDistributionProfile profile = QuiloDistributionProfile::desktopSelfDistributed;

    // The values of the generated build settings; an unknown profile name is
    // a format error.
    static AccountBuildSettings fromBuild();
};

} // namespace velmora
