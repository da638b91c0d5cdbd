#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace velmora {

// The parts of an OpenID Connect discovery document that sign-in uses.
struct OidcProviderMetadata {
    QString issuer;
    QUrl authorizationEndpoint;
    QUrl tokenEndpoint;
    QUrl jwksUri;
    std::optional<QStringList> codeChallengeMethods;

    // The document as JSON; none when it is not a JSON object with text
    // issuer and endpoints (wrong types count as missing).
    static std::optional<OidcProviderMetadata> parse(const QByteArray& body);

    // The issuer is the configured one, every endpoint lies on its exact
    // origin, and S256 is among the code challenge methods.
    bool satisfiesContract(const QUrl& configuredIssuer) const;

    // Present, absolute, the issuer's scheme, host and port, and no user
    // information, query or fragment; the path may differ.
    static bool isExactIssuerOrigin(const QUrl& address, const QUrl& issuer);
};

} // namespace velmora
