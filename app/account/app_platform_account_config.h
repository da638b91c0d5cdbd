#pragma once

#include "app/account/account_build_settings.h"
#include "app/account/distribution_policy.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace velmora {

// The identity-provider settings of sign-in, fixed at build time and checked
// strictly when the account layer starts.
class AppPlatformAccountConfig {
public:
    static inline const QString kClientId = QStringLiteral("velmora");
    static inline const QString kLoopbackRedirect = QStringLiteral("http://127.0.0.1:17545/callback");
    static inline const QString kCustomSchemeRedirect =
        QStringLiteral("com.quiloworks.velmora:/oauthredirect");

    // The configuration of this build, or none when accounts are not configured
    // or sign-in stays closed (after a console line). Inconsistent settings
    // raise a format error.
    static std::optional<AppPlatformAccountConfig> fromEnvironment();
    static std::optional<AppPlatformAccountConfig> fromSettings(const AccountBuildSettings& settings,
                                                                const QString& selectedRedirect);

    // Checks the build settings with the given redirect; a format error names
    // the first value that fails.
    static AppPlatformAccountConfig parse(const QString& redirect);
    static AppPlatformAccountConfig parse(const AccountBuildSettings& settings,
                                          const QString& redirect);

    static QString redirectUriFor(QuiloDistributionProfile profile);
    static QString redirectUriFor(QuiloDistributionProfile profile, bool desktopHost);

    // Why sign-in stays closed for a profile; none for the desktop build.
    static std::optional<QString> closedCause();
    static std::optional<QString> closedCause(QuiloDistributionProfile profile);

    const QUrl& issuer() const { return _issuer; }
    const QString& clientId() const { return _clientId; }
    const QUrl& redirectUri() const { return _redirectUri; }
    const QUrl& ticketEndpoint() const { return _ticketEndpoint; }
    const QUrl& deletionPage() const { return _deletionPage; }

private:
    AppPlatformAccountConfig(QUrl issuer, QString clientId, QUrl redirectUri, QUrl ticketEndpoint,
                             QUrl deletionPage);

    static QString selectedRedirectUri();

    QUrl _issuer;
    QString _clientId;
    QUrl _redirectUri;
    QUrl _ticketEndpoint;
    QUrl _deletionPage;
};

} // namespace velmora
