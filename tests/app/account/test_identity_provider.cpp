/*
 * Plays an OpenID Connect provider by answering request objects directly, without sockets. An
 * authorization request is turned into a random code, and the challenge, nonce and redirect are
 * stored under it as a grant; the token endpoint later looks the grant up, checks the exchange
 * against it and signs an ID token. The HTTP clients it hands out forward to the same handler and
 * share a count of open clients. Test hooks run just before a document is sent or claims are
 * signed, so a test changes an otherwise valid answer.
 */
#include "test_identity_provider.h"

#include "test_jws.h"

#include "app/account/oidc_authorization_request.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <openssl/evp.h>

namespace velmora::testing {
namespace {

// The text is longer than the byte count: 18 bytes give 24 characters, 32 give 43 and 48 give 64.
// It needs no escaping in a URL or form.
QString randomText(int bytes) {
    QByteArray data(bytes, '\0');
    for (auto& c : data) {
        c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    }
    return QString::fromLatin1(base64Url(data));
}

// Decodes a form body into a map. If a key is repeated the last value wins, and a missing key
// later reads as an empty string.
QHash<QString, QString> form(const QByteArray& body) {
    QHash<QString, QString> values;
    const QUrlQuery query(QString::fromLatin1(body));
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        values.insert(key, value);
    }
    return values;
}

class ProviderClient : public OidcHttpClient {
public:
    ProviderClient(TestIdentityProvider* provider, QUrl origin, std::shared_ptr<int> live)
        : _provider(provider), _origin(std::move(origin)), _live(std::move(live)) {
        ++*_live;
    }
    // Closes a client its owner did not close. close() does nothing the second time, so the live
    // count drops once per client.
    ~ProviderClient() override { close(); }

    QCoro::Task<AccountHttpResponse> send(AccountHttpRequest request) override {
        // This is a coroutine, so the exception is kept in the task and reaches the caller when
        // the task is awaited.
        if (_closed) {
            throw std::logic_error("closed");
        }
        // port(443) supplies the default, so an address without a port equals one with :443, while
        // :8443 is refused.
        if (request.url.scheme() != _origin.scheme() || request.url.host() != _origin.host() ||
            request.url.port(443) != _origin.port(443)) {
            throw std::runtime_error("Account endpoint is outside the trusted issuer");
        }
        // Recorded only after the origin check and without the query. The path is kept, despite
        // the list's name.
        _provider->requestedOrigins << request.url.toString(QUrl::RemoveQuery);
        co_return _provider->handle(request);
    }
    void close() override {
        if (!_closed) {
            _closed = true;
            --*_live;
        }
    }

private:
    // Not owned: the provider must outlive the clients its factory makes.
    TestIdentityProvider* _provider;
    QUrl _origin;
    std::shared_ptr<int> _live;
    bool _closed = false;
};

} // namespace

TestIdentityProvider::TestIdentityProvider()
    : _rsa(generateRsaKey()), _ec(generateEcKey()), _stranger(generateRsaKey()) {}

TestIdentityProvider::~TestIdentityProvider() = default;

OidcHttpClientFactory TestIdentityProvider::httpFactory() {
    // The first two arguments, a size and a duration, are ignored because answers are produced at
    // once in memory.
    return [this](qsizetype, std::chrono::milliseconds, const QUrl& origin) {
        return std::make_unique<ProviderClient>(this, origin, _liveClients);
    };
}

AccountHttpResponse TestIdentityProvider::json(int status, const nlohmann::json& body) const {
    return {status, {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}},
            QByteArray::fromStdString(body.dump())};
}

AccountHttpResponse TestIdentityProvider::handle(const AccountHttpRequest& request) {
    const QString path = request.url.path();
    if (request.method == "GET" && path == QLatin1String("/.well-known/openid-configuration")) {
        nlohmann::json document = {
            {"issuer", issuer.toStdString()},
            {"authorization_endpoint", (issuer + QStringLiteral("/authorize")).toStdString()},
            {"token_endpoint", (issuer + QStringLiteral("/token")).toStdString()},
            {"jwks_uri", (issuer + QStringLiteral("/jwks")).toStdString()},
            {"response_types_supported", {"code"}},
            {"subject_types_supported", {"public"}},
            {"id_token_signing_alg_values_supported", {"RS256", "PS256", "ES256"}},
            {"code_challenge_methods_supported", {"S256"}},
        };
        // Applied to the finished document, so a test can replace or remove any field.
        if (patchDiscovery) {
            patchDiscovery(document);
        }
        return json(200, document);
    }
    if (request.method == "GET" && path == QLatin1String("/jwks")) {
        nlohmann::json keys = nlohmann::json::array();
        // With emptyKeySet the answer is still well-formed JSON with an empty keys array. The
        // third key, _stranger, is never published.
        if (!emptyKeySet) {
            // No algorithm is passed for the RSA key, since it signs both RS256 and PS256 tokens.
            keys.push_back(publicJwk(_rsa.get(), "rsa-1"));
            keys.push_back(publicJwk(_ec.get(), "ec-1", "ES256"));
        }
        return json(jwksStatus, {{"keys", keys}});
    }
    if (request.method == "POST" && path == QLatin1String("/token")) {
        return token(request);
    }
    // The browser's pages: a sign-in and consent form, and the deletion page.
    const auto page = [](int status, const QByteArray& body) {
        return AccountHttpResponse{status, {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}},
                                   "<!doctype html><html><body>" + body + "</body></html>"};
    };
    if (request.method == "GET" && path == QLatin1String("/authorize")) {
        const QString interaction = randomText(18);
        _interactions.insert(interaction, request.url);
        return page(200, "<form method=\"post\" action=\"/interaction/" + interaction.toLatin1() +
                             "\"><input name=\"login\"><button name=\"consent\" value=\"allow\">Sign in</button></form>");
    }
    if (request.method == "POST" && path.startsWith(QLatin1String("/interaction/"))) {
        // 13 is the length of "/interaction/", so the rest of the path is the id.
        const auto found = _interactions.find(path.mid(13));
        if (found == _interactions.end()) {
            return page(404, "Unknown sign-in.");
        }
        // Copied before the erase, which invalidates the iterator. The entry is removed before the
        // form is checked, so even a refused form uses it up and the browser must start again at
        // /authorize.
        const QUrl authorization = found.value();
        _interactions.erase(found);
        const auto values = form(request.body);
        if (values.value(QStringLiteral("login")) != kSubject || values.value(QStringLiteral("consent")) != QLatin1String("allow")) {
            return page(403, "Sign-in refused.");
        }
        return {302, {{"Location", authorizeAndRedirect(authorization).toEncoded()}, {"Cache-Control", "no-store"}}, {}};
    }
    if (request.method == "GET" && path == QLatin1String("/account/delete")) {
        const QString requestId = QUrlQuery(request.url).queryItemValue(QStringLiteral("request"));
        if (!requestId.isEmpty()) {
            deletionsConfirmed << requestId;
        }
        return page(200, "Your Quilo account is deleted.");
    }
    return json(404, {{"error", "not_found"}});
}

QUrl TestIdentityProvider::authorizeAndRedirect(const QUrl& authorizationUrl) {
    const QUrlQuery query(authorizationUrl);
    const auto value = [&query](const char* key) {
        return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    };
    QUrl redirect(value("redirect_uri"));
    QUrlQuery answer;
    // A challenge is the unpadded base64url form of a 32-byte SHA-256 hash, hence 43 characters.
    // Failing a check still redirects, with an error in place of a code.
    if (value("client_id") != QLatin1String("velmora") || value("response_type") != QLatin1String("code") ||
        value("code_challenge_method") != QLatin1String("S256") || value("scope") != QLatin1String("openid") ||
        value("code_challenge").size() != 43 || value("state").isEmpty() || value("nonce").isEmpty()) {
        answer.addQueryItem(QStringLiteral("error"), QStringLiteral("invalid_request"));
    } else {
        const QString code = randomText(32);
        secretsSeen << code;
        // Binds the code to this request, so the token endpoint can compare the verifier and
        // redirect and put the nonce into the ID token.
        _grants.insert(code, {value("code_challenge"), value("nonce"), value("redirect_uri")});
        answer.addQueryItem(QStringLiteral("code"), code);
        answer.addQueryItem(QStringLiteral("iss"), QString::fromLatin1(QUrl::toPercentEncoding(issuer)));
    }
    answer.addQueryItem(QStringLiteral("state"), wrongState ? QStringLiteral("not-the-state") : value("state"));
    redirect.setQuery(answer);
    return redirect;
}

AccountHttpResponse TestIdentityProvider::token(const AccountHttpRequest& request) {
    // Counted and logged before any check, so refused exchanges show up too.
    ++tokenRequests;
    tokenRequestLog << request;
    const auto values = form(request.body);
    const QString code = values.value(QStringLiteral("code"));
    const QString verifier = values.value(QStringLiteral("code_verifier"));
    secretsSeen << verifier;
    auto grant = _grants.find(code);
    if (values.value(QStringLiteral("grant_type")) != QLatin1String("authorization_code") ||
        grant == _grants.end() || grant->used) {
        return json(400, {{"error", "invalid_grant"}});
    }
    // Marked before the client, redirect and verifier are compared, so an exchange that fails
    // those checks also spends the code.
    grant->used = true;
    if (values.value(QStringLiteral("client_id")) != QLatin1String("velmora") ||
        values.value(QStringLiteral("redirect_uri")) != grant->redirect ||
        OidcAuthorizationRequest::challengeFor(verifier) != grant->challenge) {
        return json(400, {{"error", "invalid_grant"}});
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    nlohmann::json claims = {
        {"iss", issuer.toStdString()}, {"sub", kSubject.toStdString()}, {"aud", "velmora"},
        {"iat", now}, {"exp", now + 300}, {"nonce", grant->nonce.toStdString()},
    };
    if (patchClaims) {
        patchClaims(claims);
    }
    const QString accessToken = randomText(48);
    const QString idToken = signIdToken(claims);
    // This order, after the code and the verifier, is relied on by tests that index from the end
    // of the list. Values put in later by patchTokenResponse are not recorded.
    secretsSeen << accessToken << idToken;
    nlohmann::json body = {{"access_token", accessToken.toStdString()},
                           {"token_type", "Bearer"},
                           {"expires_in", 300},
                           {"id_token", idToken.toStdString()}};
    if (patchTokenResponse) {
        patchTokenResponse(body);
    }
    return json(200, body);
}

// Takes the claims by value because the Tampered case edits them after signing.
QString TestIdentityProvider::signIdToken(nlohmann::json claims) const {
    switch (signing) {
    case Signing::Rs256:
        return signCompact({{"alg", "RS256"}, {"kid", "rsa-1"}, {"typ", "JWT"}}, claims, _rsa.get());
    case Signing::Ps256:
        return signCompact({{"alg", "PS256"}, {"kid", "rsa-1"}}, claims, _rsa.get());
    case Signing::Es256:
        return signCompact({{"alg", "ES256"}, {"kid", "ec-1"}}, claims, _ec.get());
    case Signing::None:
        // An unsigned token keeps its second dot, with nothing after it.
        return QString::fromLatin1(base64Url(R"({"alg":"none"})") + '.' +
                                   base64Url(QByteArray::fromStdString(claims.dump())) + '.');
    case Signing::Hs256WithPublicKey:
        // Uses the text of the public key as an HMAC secret, so a client that let the header
        // choose the algorithm could compute the same MAC.
        return signHs256({{"alg", "HS256"}, {"kid", "rsa-1"}}, claims,
                         QByteArray::fromStdString(publicJwk(_rsa.get(), "rsa-1").dump()));
    case Signing::Tampered: {
        const QString good = signCompact({{"alg", "RS256"}, {"kid", "rsa-1"}}, claims, _rsa.get());
        QStringList parts = good.split(QLatin1Char('.'));
        claims["sub"] = "someone-else";
        // Only the payload is replaced. The signature still covers the old subject, so it no
        // longer matches.
        parts[1] = QString::fromLatin1(base64Url(QByteArray::fromStdString(claims.dump())));
        return parts.join(QLatin1Char('.'));
    }
    case Signing::UnknownKey:
        // Names the published key rsa-1 but signs with the unpublished one, so the key is found
        // and verification fails.
        return signCompact({{"alg", "RS256"}, {"kid", "rsa-1"}}, claims, _stranger.get());
    }
    return {};
}

} // namespace velmora::testing
