/*
 * Reads a discovery document leniently and then judges it strictly. Parsing gives up only on
 * broken JSON, a non-object or an issuer that is not text; an unusable endpoint becomes an invalid
 * or empty URL. Such a result still has to pass satisfiesContract, which refuses those URLs.
 */
#include "app/account/oidc_provider_metadata.h"

#include <nlohmann/json.hpp>

namespace velmora {
namespace {

std::optional<QString> text(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

QUrl url(const nlohmann::json& object, const char* key) {
    const auto value = text(object, key);
    return value ? QUrl(*value, QUrl::StrictMode) : QUrl();
}

// Fills in the scheme's default port, so an https address without a port equals one with :443.
// Other schemes without a port yield -1.
int effectivePort(const QUrl& address) {
    const QString scheme = address.scheme();
    return address.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

} // namespace

std::optional<OidcProviderMetadata> OidcProviderMetadata::parse(const QByteArray& body) {
    // The last argument turns parse exceptions off; broken JSON comes back as a discarded value
    // instead.
    const auto document = nlohmann::json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    OidcProviderMetadata metadata;
    const auto issuer = text(document, "issuer");
    if (!issuer) {
        return std::nullopt;
    }
    metadata.issuer = *issuer;
    metadata.authorizationEndpoint = url(document, "authorization_endpoint");
    metadata.tokenEndpoint = url(document, "token_endpoint");
    metadata.jwksUri = url(document, "jwks_uri");
    // A missing or non-array entry leaves the optional empty, which fails the contract. Entries
    // that are not text are dropped, so ["S256", 5] yields just S256.
    const auto methods = document.find("code_challenge_methods_supported");
    if (methods != document.end() && methods->is_array()) {
        QStringList list;
        for (const auto& entry : *methods) {
            if (entry.is_string()) {
                list << QString::fromStdString(entry.get<std::string>());
            }
        }
        metadata.codeChallengeMethods = list;
    }
    return metadata;
}

bool OidcProviderMetadata::isExactIssuerOrigin(const QUrl& address, const QUrl& issuer) {
    return address.isValid() && !address.scheme().isEmpty() && !address.host().isEmpty() &&
           address.scheme() == issuer.scheme() &&
           address.host().compare(issuer.host(), Qt::CaseInsensitive) == 0 &&
           effectivePort(address) == effectivePort(issuer) && address.userInfo().isEmpty() &&
           !address.hasQuery() && !address.hasFragment();
}

// The issuer is compared as text, so a trailing slash on one side alone is a mismatch, while
// endpoints are compared by their parsed parts. The optional is tested before it is dereferenced.
bool OidcProviderMetadata::satisfiesContract(const QUrl& configuredIssuer) const {
    return issuer == configuredIssuer.toString() &&
           isExactIssuerOrigin(authorizationEndpoint, configuredIssuer) &&
           isExactIssuerOrigin(tokenEndpoint, configuredIssuer) &&
           isExactIssuerOrigin(jwksUri, configuredIssuer) && codeChallengeMethods &&
           codeChallengeMethods->contains(QStringLiteral("S256"));
}

} // namespace velmora
