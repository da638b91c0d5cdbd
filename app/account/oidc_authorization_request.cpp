/*
 * Draws the random values of one sign-in request and turns them into the address the browser
 * opens. The constructor draws state, nonce and verifier once, so repeated calls to
 * authorizationUrl carry the same values. Only the hashed verifier goes into that address; the
 * verifier itself stays in the object.
 */
#include "app/account/oidc_authorization_request.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QUuid>

#include <array>

namespace velmora {
namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray secureBytes(qsizetype count) {
    QByteArray bytes(count, Qt::Uninitialized);
    auto* source = QRandomGenerator::system();
    for (auto& byte : bytes) {
        byte = static_cast<char>(source->bounded(256));
    }
    return bytes;
}

// A version 4 UUID whose random bits come from the system source (QUuid's own
// generator is not documented to be one).
QString secureUuid() {
    QByteArray bytes = secureBytes(16);
    // The masks set the version and variant bits and keep the other random bits: 0xab in byte 6
    // becomes 0x4b, and 0xff in byte 8 becomes 0xbf.
    bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
    return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces);
}

QString secureNonce() {
    static constexpr char kAlphabet[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QByteArray seed(32, Qt::Uninitialized);
    auto* source = QRandomGenerator::system();
    for (auto& c : seed) {
        c = kAlphabet[source->bounded(62)];
    }
    return QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex());
}

} // namespace

// The verifier's 32 random bytes encode to 43 characters, the shortest length PKCE allows.
OidcAuthorizationRequest::OidcAuthorizationRequest(QString clientId, QUrl redirectUri)
    : _clientId(std::move(clientId)), _redirectUri(std::move(redirectUri)), _state(secureUuid()),
      _nonce(secureNonce()), _codeVerifier(QString::fromLatin1(secureBytes(32).toBase64(kBase64Url))) {}

QString OidcAuthorizationRequest::challengeFor(const QString& verifier) {
    return QString::fromLatin1(
        QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256).toBase64(kBase64Url));
}

QString OidcAuthorizationRequest::codeChallenge() const { return challengeFor(_codeVerifier); }

QUrl OidcAuthorizationRequest::authorizationUrl(const QUrl& endpoint) const {
    QUrl address = endpoint;
    QUrlQuery query(endpoint);
    const auto add = [&query](const char* key, const QString& value) {
        // Encoding first keeps separators inside a value from splitting the query: "a&b" goes in
        // as "a%26b". The redirect address is already encoded, so its "%20" becomes "%2520" and
        // one decoding restores it.
        query.addQueryItem(QString::fromLatin1(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    add("response_type", QStringLiteral("code"));
    add("client_id", _clientId);
    add("redirect_uri", _redirectUri.toString(QUrl::FullyEncoded));
    add("scope", QStringLiteral("openid"));
    add("state", _state);
    add("nonce", _nonce);
    add("prompt", QStringLiteral("login"));
    add("code_challenge", codeChallenge());
    add("code_challenge_method", QStringLiteral("S256"));
    // setQuery replaces the whole query, so the endpoint's own parameters survive only because the
    // query object was seeded with them.
    address.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return address;
}

} // namespace velmora
