#pragma once

#include <QString>

#include <optional>

namespace velmora {

// How this build is distributed; selects the sign-in redirect and words some
// account notices.
enum class QuiloDistributionProfile {
    desktopSelfDistributed,
    officialAndroid,
    officialIos,
    sideloadAndroid,
    web,
};

// The member name ("desktopSelfDistributed", ...).
QString distributionProfileName(QuiloDistributionProfile profile);

// "QuiloDistributionProfile." followed by the member name.
QString toString(QuiloDistributionProfile profile);

// The profile whose member name is `name`, none for any other text.
std::optional<QuiloDistributionProfile> distributionProfileFromName(const QString& name);

// True when the program is built for Linux, Windows or macOS.
bool isDesktopHost();

} // namespace velmora
