/*
 * Converts distribution profiles to and from their names through one table, and reports at compile
 * time whether the target is a desktop system.
 */
#include "app/account/distribution_policy.h"

#include <array>
#include <utility>

namespace velmora {
namespace {

// Both directions search this table, so a new enum member needs a row here and a larger array
// size. Without a row it has no name and cannot be read back.
constexpr std::array<std::pair<QuiloDistributionProfile, const char*>, 5> kNames{{
    {QuiloDistributionProfile::desktopSelfDistributed, "desktopSelfDistributed"},
    {QuiloDistributionProfile::officialAndroid, "officialAndroid"},
    {QuiloDistributionProfile::officialIos, "officialIos"},
    {QuiloDistributionProfile::sideloadAndroid, "sideloadAndroid"},
    {QuiloDistributionProfile::web, "web"},
}};

} // namespace

QString distributionProfileName(QuiloDistributionProfile profile) {
    for (const auto& [member, name] : kNames) {
        if (member == profile) {
            return QString::fromLatin1(name);
        }
    }
    // A value without a row gives a null string, and toString() then returns just the prefix with
    // its dot.
    return {};
}

QString toString(QuiloDistributionProfile profile) {
    return QStringLiteral("QuiloDistributionProfile.") + distributionProfileName(profile);
}

std::optional<QuiloDistributionProfile> distributionProfileFromName(const QString& name) {
    for (const auto& [member, memberName] : kNames) {
        // The match is exact and case-sensitive: "Web" finds no profile.
        if (name == QLatin1String(memberName)) {
            return member;
        }
    }
    return std::nullopt;
}

bool isDesktopHost() {
#if defined(Q_OS_LINUX) || defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    return false;
#endif
}

} // namespace velmora
