#pragma once

#include <QString>
#include <QUrl>

namespace velmora {

// One authorization-code request with PKCE (S256): fresh state, nonce and code
// verifier from the secure random source. The verifier never leaves the app
// except in the token request.
class OidcAuthorizationRequest {
public:
    OidcAuthorizationRequest(QString clientId, QUrl redirectUri);

    // The endpoint with its own query kept and the request's parameters added.
    QUrl authorizationUrl(const QUrl& endpoint) const;

    const QString& clientId() const { return _clientId; }
    const QUrl& redirectUri() const { return _redirectUri; }
    const QString& state() const { return _state; }
    const QString& nonce() const { return _nonce; }
    const QString& codeVerifier() const { return _codeVerifier; }
    QString codeChallenge() const;

    // Unpadded base64url of the SHA-256 of `verifier`.
    static QString challengeFor(const QString& verifier);

private:
    QString _clientId;
    QUrl _redirectUri;
    QString _state;
    QString _nonce;
    QString _codeVerifier;
};

} // namespace velmora
