/*
 * Decides whether this build offers sign-in and, if so, yields a checked set of identity-provider
 * settings. fromEnvironment pairs the build's settings with the redirect for this host, and
 * fromSettings sorts out unconfigured, incomplete and closed builds before parse checks the
 * values. An empty result means accounts stay off, while a format error means the settings
 * contradict each other or the rules here. The issuer is the anchor: ticket endpoint and deletion
 * page must share its origin.
 */
#include "app/account/app_platform_account_config.h"

#include "app/platform/errors.h"

#include <QDebug>
#include <QRegularExpression>

namespace velmora {
namespace {

constexpr qsizetype kMaxUriLength = 2048;

// A value that does not parse counts as absent.
std::optional<QUrl> parseUri(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Strict mode refuses malformed text, which the default tolerant mode would try to repair.
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

// Scheme present, no query or fragment at all (an empty one counts), no user
// information, and a bounded text form.
bool plainAbsolute(const std::optional<QUrl>& url) {
    // An absent value fails here, so callers may dereference the URL once this has passed.
    return url && !url->scheme().isEmpty() && !url->hasFragment() && !url->hasQuery() &&
           url->userInfo().isEmpty() && url->toString(QUrl::FullyEncoded).size() <= kMaxUriLength;
}

bool httpsWithHost(const std::optional<QUrl>& url) {
    return plainAbsolute(url) && url->scheme() == QLatin1String("https") && !url->host().isEmpty();
}

// Fills in the scheme's usual port, so an https URL without a port and one with :443 both give 443
// and count as the same origin. Other schemes without a port give -1.
int effectivePort(const QUrl& url) {
    const int fallback = url.scheme() == QLatin1String("https") ? 443
                         : url.scheme() == QLatin1String("http") ? 80
                                                                 : -1;
    return url.port(fallback);
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host() == b.host() && effectivePort(a) == effectivePort(b);
}

bool isLoopback(const QString& host) {
    // Compares text and resolves nothing, so another host name that points at this machine does
    // not count.
    const QString lower = host.toLower();
    return lower == QLatin1String("localhost") || lower == QLatin1String("127.0.0.1") ||
           lower == QLatin1String("::1");
}

bool validIssuer(const std::optional<QUrl>& issuer) { return httpsWithHost(issuer); }

// Refuses white space and control characters instead of removing them, so an accepted id is kept
// exactly as configured.
bool validClientId(const QString& clientId) {
    if (clientId != clientId.trimmed()) {
        return false;
    }
    for (const QChar c : clientId) {
        if (c.isSpace() || c.unicode() <= 0x1F || c.unicode() == 0x7F) {
            return false;
        }
    }
    return true;
}

// Accepts https with a host, http on a loopback host, or a custom scheme. kLoopbackRedirect passes
// by the second form and kCustomSchemeRedirect by the third.
bool validRedirect(const std::optional<QUrl>& redirect) {
    if (!plainAbsolute(redirect)) {
        return false;
    }
    const QString scheme = redirect->scheme();
    if (scheme == QLatin1String("https")) {
        return !redirect->host().isEmpty();
    }
    if (scheme == QLatin1String("http")) {
        return !redirect->host().isEmpty() && isLoopback(redirect->host());
    }
    // Two to 64 characters, the first a letter; QUrl has already lowered the scheme's case. No
    // host is required, because a redirect such as kCustomSchemeRedirect has only a path.
    static const QRegularExpression pattern(QStringLiteral("^[a-z][a-z0-9+.-]{1,63}$"));
    return pattern.match(scheme).hasMatch();
}

bool validTicketEndpoint(const std::optional<QUrl>& endpoint, const QUrl& issuer) {
    // The path must match exactly, so even a trailing slash fails.
    return httpsWithHost(endpoint) && endpoint->path() == QLatin1String("/nakama/ticket") &&
           sameOrigin(*endpoint, issuer);
}

bool validDeletionPage(const std::optional<QUrl>& page, const QUrl& issuer) {
    if (!httpsWithHost(page)) {
        return false;
    }
    const QString path = page->path();
    // A bare origin has an empty path or "/", at most one character, and so names no page. The
    // ticket path is refused as well, since it already serves as the ticket endpoint.
    return path.size() > 1 && path != QLatin1String("/nakama/ticket") && sameOrigin(*page, issuer);
}

} // namespace

// Checks nothing itself; it is private, and parse calls it after its checks.
AppPlatformAccountConfig::AppPlatformAccountConfig(QUrl issuer, QString clientId, QUrl redirectUri,
                                                   QUrl ticketEndpoint, QUrl deletionPage)
    : _issuer(std::move(issuer)), _clientId(std::move(clientId)),
      _redirectUri(std::move(redirectUri)), _ticketEndpoint(std::move(ticketEndpoint)),
      _deletionPage(std::move(deletionPage)) {}

std::optional<AppPlatformAccountConfig> AppPlatformAccountConfig::fromEnvironment() {
    return fromSettings(AccountBuildSettings::fromBuild(), selectedRedirectUri());
}

std::optional<AppPlatformAccountConfig>
AppPlatformAccountConfig::fromSettings(const AccountBuildSettings& settings,
                                       const QString& selectedRedirect) {
    if (selectedRedirect.isEmpty()) {
        qInfo().noquote() << QStringLiteral(
            "[AppPlatform] Desktop sign-in stays closed: the desktop redirect differs from the "
            "enrolled loopback callback.");
        return std::nullopt;
    }
    // The redirect is the program's own and never empty here, so the build
    // leaves accounts unconfigured by leaving all three of its values empty.
    const int empties = int(settings.issuer.isEmpty()) + int(settings.clientId.isEmpty()) +
                        int(settings.ticketEndpoint.isEmpty());
    if (empties == 3) {
        return std::nullopt;
    }
    // With one value empty and two filled, empties is 1 and this raises, so a half-filled set is
    // not mistaken for an unconfigured build. The deletion page is not counted: when it alone is
    // missing, parse raises.
    if (empties > 0) {
        throw FormatError("Incomplete account build configuration");
    }
    // Placed after the completeness check, so an incomplete set raises even for a closed profile,
    // and before parse, so a closed profile's values are not checked further.
    if (const std::optional<QString> cause = closedCause(settings.profile)) {
        qInfo().noquote() << QStringLiteral("[AppPlatform] ") + *cause;
        return std::nullopt;
    }
    return parse(settings, selectedRedirect);
}

AppPlatformAccountConfig AppPlatformAccountConfig::parse(const QString& redirect) {
    return parse(AccountBuildSettings::fromBuild(), redirect);
}

AppPlatformAccountConfig AppPlatformAccountConfig::parse(const AccountBuildSettings& settings,
                                                         const QString& redirect) {
    const std::optional<QUrl> issuer = parseUri(settings.issuer);
    const std::optional<QUrl> redirectUri = parseUri(redirect);
    const std::optional<QUrl> ticketEndpoint = parseUri(settings.ticketEndpoint);
    const std::optional<QUrl> deletionPage = parseUri(settings.deletionPage);
    // The issuer must be checked first, because the endpoint and page checks below dereference it.
    if (!validIssuer(issuer)) {
        throw FormatError("Invalid OIDC issuer");
    }
    if (!validClientId(settings.clientId)) {
        throw FormatError("Invalid OIDC public client identifier");
    }
    if (!validRedirect(redirectUri)) {
        throw FormatError("Invalid OIDC redirect URI");
    }
    if (!validTicketEndpoint(ticketEndpoint, *issuer)) {
        throw FormatError("Invalid OIDC Nakama ticket endpoint");
    }
    if (!validDeletionPage(deletionPage, *issuer)) {
        throw FormatError(
            "Invalid account deletion page: it must be an exact page on the identity service origin");
    }
    return AppPlatformAccountConfig(*issuer, settings.clientId, *redirectUri, *ticketEndpoint,
                                    *deletionPage);
}

QString AppPlatformAccountConfig::redirectUriFor(QuiloDistributionProfile profile) {
    return redirectUriFor(profile, isDesktopHost());
}

QString AppPlatformAccountConfig::redirectUriFor(QuiloDistributionProfile profile,
                                                 bool desktopHost) {
    // Both conditions are needed: the self-distributed profile on any other host still gets the
    // custom scheme.
    if (profile == QuiloDistributionProfile::desktopSelfDistributed && desktopHost) {
        return kLoopbackRedirect;
    }
    return kCustomSchemeRedirect;
}

std::optional<QString> AppPlatformAccountConfig::closedCause() {
    return closedCause(AccountBuildSettings::fromBuild().profile);
}

std::optional<QString> AppPlatformAccountConfig::closedCause(QuiloDistributionProfile profile) {
    // Without a default label the compiler can warn when a new profile is added but not decided
    // here. The return after the switch is reached only by a value outside the enumerators.
    switch (profile) {
    case QuiloDistributionProfile::desktopSelfDistributed:
    case QuiloDistributionProfile::officialAndroid:
    case QuiloDistributionProfile::officialIos:
        return std::nullopt;
    case QuiloDistributionProfile::sideloadAndroid:
        return QStringLiteral("Sign-in stays closed: sideloaded builds are not enrolled.");
    case QuiloDistributionProfile::web:
        return QStringLiteral("Sign-in stays closed: the web build has no enrolled redirect.");
    }
    return std::nullopt;
}

QString AppPlatformAccountConfig::selectedRedirectUri() {
    // The profile is fixed here, so the host alone decides between the loopback and the
    // custom-scheme redirect.
    return redirectUriFor(QuiloDistributionProfile::desktopSelfDistributed);
}

} // namespace velmora
