/*
 * Carries one sign-in attempt from provider discovery to an access token. The provider's metadata
 * and signing keys are fetched and checked before the browser opens, so an unusable provider fails
 * before the player has typed anything. The request object then ties the later steps together: its
 * state must come back in the redirect, its code verifier goes into the code exchange, and its
 * nonce is expected in the ID token. The access token is handed out only after the ID token has
 * passed both its verification and the claim checks.
 */
#include "app/account/system_browser_oidc_authorization_client.h"

#include "app/account/desktop_oidc_sign_in_cancelled.h"
#include "app/account/id_token_verifier.h"
#include "app/account/json_web_key_set.h"
#include "app/account/native_account_configuration_exception.h"
#include "app/account/native_account_protocol_exception.h"
#include "app/account/oidc_authorization_request.h"
#include "app/account/oidc_provider_metadata.h"
#include "app/account/verified_id_token_claims.h"

#include <QDateTime>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace velmora {
namespace {

// Covers a discovery answer other than 200, one that does not parse, and one that breaks the
// contract.
const QString kContractMessage =
    QStringLiteral("The identity provider does not satisfy the endpoint and S256 PKCE contract.");
// Shared by the redirect check, the token response and the ID token verification, so the text does
// not tell which of them failed.
const QString kNotVerified = QStringLiteral("The account response did not establish a verified sign-in.");

AccountHttpRequest get(const QUrl& url) {
    return {"GET", url, {{"Accept", "application/json"}}, {}};
}

// Appends the well-known suffix to the issuer's own path, not to the host root: "/realms/app" and
// "/realms/app/" both give "/realms/app/.well-known/openid-configuration", and an empty path gives
// "/.well-known/openid-configuration".
QUrl discoveryAddress(const QUrl& issuer) {
    QUrl address = issuer;
    QString path = issuer.path();
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    address.setPath(path + QStringLiteral(".well-known/openid-configuration"));
    return address;
}

// Escapes "&", "=", "+" and "%" too, so a value cannot split or alter the form body: "a+b&c"
// becomes "a%2Bb%26c".
QByteArray formValue(const QString& value) { return QUrl::toPercentEncoding(value); }

// After a successful parse accessToken may still be empty; authorize rejects that later through
// isAdmittedAccessToken.
struct TokenResponse {
    QString accessToken;
    QString idToken;
};

// Gives none for a status other than 200, a body that is not a JSON object, an id_token that is
// missing or not a string, or a token type other than Bearer.
std::optional<TokenResponse> parseTokenResponse(const AccountHttpResponse& response) {
    if (response.status != 200) {
        return std::nullopt;
    }
    // The last argument turns exceptions off, so malformed JSON comes back as a discarded value,
    // tested on the next line.
    const auto json = nlohmann::json::parse(response.body.constBegin(), response.body.constEnd(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    const auto idToken = json.find("id_token");
    const auto tokenType = json.find("token_type");
    if (idToken == json.end() || !idToken->is_string() || tokenType == json.end() ||
        !tokenType->is_string() ||
        QString::fromStdString(tokenType->get<std::string>()).compare(QLatin1String("Bearer"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    TokenResponse result;
    result.idToken = QString::fromStdString(idToken->get<std::string>());
    // A missing access token is not an error here, so the ID token is judged first.
    const auto accessToken = json.find("access_token");
    if (accessToken != json.end() && accessToken->is_string()) {
        result.accessToken = QString::fromStdString(accessToken->get<std::string>());
    }
    return result;
}

// Both length limits are inclusive: 15 characters are refused, 16 are accepted. Whitespace is
// refused because a bearer token cannot contain it.
bool isAdmittedAccessToken(const QString& token) {
    if (token.size() < 16 || token.size() > SystemBrowserOidcAuthorizationClient::kMaxAccessTokenLength) {
        return false;
    }
    return std::none_of(token.begin(), token.end(), [](QChar c) { return c.isSpace(); });
}

// Closes the attempt's HTTP client on every way out.
struct ClosingClient {
    std::unique_ptr<OidcHttpClient> client;
    // The body runs before the members are destroyed, so the client is closed while it still
    // exists.
    ~ClosingClient() {
        if (client) {
            client->close();
        }
    }
};

} // namespace

// Without a loopback redirect _loopback stays null, and authorize then refuses every attempt.
SystemBrowserOidcAuthorizationClient::SystemBrowserOidcAuthorizationClient(
    AppPlatformAccountConfig config, OidcHttpClientFactory http,
    DesktopLoopbackOidcPlatform::BrowserLauncher launcher, Clock clock)
    : _config(std::move(config)), _http(std::move(http)), _clock(std::move(clock)) {
    // Reads the member because the parameter has already been moved from.
    if (DesktopLoopbackOidcPlatform::isDesktopLoopbackRedirect(_config.redirectUri())) {
        _loopback = std::make_unique<DesktopLoopbackOidcPlatform>(std::move(launcher));
    }
    if (!_clock) {
        // Milliseconds divided by 1000.0 keep their fraction and match the seconds used by the
        // token's time claims.
        _clock = [] { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; };
    }
}

SystemBrowserOidcAuthorizationClient::~SystemBrowserOidcAuthorizationClient() = default;

// The coroutine reads members after its suspensions, so this object must outlive the returned
// task. Failures reach the caller when the task is awaited.
QCoro::Task<std::optional<QString>> SystemBrowserOidcAuthorizationClient::authorize() {
    // The desktop build has no custom-scheme handler, so only the loopback way back exists.
    if (!_loopback || !_http) {
        throw NativeAccountConfigurationException(QStringLiteral("Sign-in is not available right now."));
    }
    const QUrl issuer = _config.issuer();
    // One client serves the discovery, key and token requests of this attempt.
    ClosingClient http{_http(kMaxResponseBytes, kRequestDeadline, issuer)};

    const AccountHttpResponse discovery = co_await http.client->send(get(discoveryAddress(issuer)));
    const auto metadata = discovery.status == 200 ? OidcProviderMetadata::parse(discovery.body) : std::nullopt;
    // Must come before any endpoint from the document is used; the key, authorization and token
    // addresses below all come from it.
    if (!metadata || !metadata->satisfiesContract(issuer)) {
        throw NativeAccountConfigurationException(kContractMessage);
    }

    const AccountHttpResponse keyResponse = co_await http.client->send(get(metadata->jwksUri));
    const auto keys = keyResponse.status == 200 ? JsonWebKeySet::parse(keyResponse.body) : std::nullopt;
    if (!keys) {
        throw NativeAccountProtocolException(QStringLiteral("The identity provider signing keys are unavailable."));
    }
    if (keys->isEmpty()) {
        throw NativeAccountProtocolException(QStringLiteral("The identity provider returned no signing keys."));
    }

    // Must stay the same object until the ID token is verified, since state, code verifier and
    // nonce are each needed at a different step.
    const OidcAuthorizationRequest request(_config.clientId(), _config.redirectUri());
    QUrl callback;
    // Only a cancellation becomes an empty result; other failures of the browser step pass through
    // to the caller.
    try {
        callback = co_await _loopback->getAuthorizationResponse(metadata->authorizationEndpoint, request);
    } catch (const DesktopOidcSignInCancelled&) {
        co_return std::nullopt;
    }

    const QUrlQuery answer(callback);
    // Full decoding lets an escaped issuer compare equal to the plain one. A missing item also
    // reads as an empty string, so the condition below asks hasQueryItem separately: no "iss" is
    // accepted, an empty "iss=" is refused.
    const QString returnedIssuer = answer.queryItemValue(QStringLiteral("iss"), QUrl::FullyDecoded);
    // A provider that names itself in the redirect must name the issuer we asked (mix-up defence).
    if (answer.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != request.state() ||
        (answer.hasQueryItem(QStringLiteral("iss")) && returnedIssuer != issuer.toString())) {
        throw NativeAccountProtocolException(kNotVerified);
    }
    const QString code = answer.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);

    AccountHttpRequest exchange;
    exchange.method = "POST";
    exchange.url = metadata->tokenEndpoint;
    exchange.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                        {"Accept", "application/json"},
                        {"Cache-Control", "no-store"},
                        {"Pragma", "no-cache"}};
    // The redirect address has to match the one in the authorization request. It is first written
    // as an encoded URL and then escaped as a form value, so decoding the form gives back the
    // encoded URL. The code verifier shows that the party redeeming the code is the one that
    // started the flow; no client secret is sent.
    exchange.body = "grant_type=authorization_code&code=" + formValue(code) +
                    "&redirect_uri=" + formValue(request.redirectUri().toString(QUrl::FullyEncoded)) +
                    "&client_id=" + formValue(request.clientId()) +
                    "&code_verifier=" + formValue(request.codeVerifier());
    const auto tokens = parseTokenResponse(co_await http.client->send(std::move(exchange)));
    if (!tokens) {
        throw NativeAccountProtocolException(kNotVerified);
    }

    // Taken after the browser step, which can last minutes, and used for both checks below so that
    // they judge the token at the same instant.
    const double now = _clock();
    const auto claims = verifyIdToken(tokens->idToken, *keys,
                                      {issuer.toString(), _config.clientId(), request.nonce(), now});
    if (!claims) {
        throw NativeAccountProtocolException(kNotVerified);
    }
    // Runs only on claims that verifyIdToken returned, and adds this app's own rules on subject,
    // audience and times.
    if (!hasAdmittedNativeIdTokenClaims(*claims, issuer.toString(), _config.clientId(), now)) {
        throw NativeAccountProtocolException(
            QStringLiteral("The verified identity response has invalid account or time claims."));
    }
    if (!isAdmittedAccessToken(tokens->accessToken)) {
        throw NativeAccountProtocolException(QStringLiteral("The identity provider returned an invalid access token."));
    }
    co_return tokens->accessToken;
}

} // namespace velmora
