#pragma once

#include "app/account/account_http_request.h"
#include "app/account/account_http_response.h"
#include "app/account/oidc_http_client.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace velmora::testing {

// An OpenID Connect provider for the tests, answering in-process: discovery,
// a key set with an RSA and an EC P-256 key generated when the provider is
// made, an authorization endpoint that signs the test user in at once and
// redirects, and a token endpoint that checks the code, the redirect, the
// client and the PKCE verifier. Codes are single-use. Switches make it sign
// badly or issue claims that a careful client must refuse.
class TestIdentityProvider {
public:
    enum class Signing { Rs256, Ps256, Es256, None, Hs256WithPublicKey, Tampered, UnknownKey };

    static inline const QString kIssuer = QStringLiteral("https://id.velmora.test");
    static inline const QString kSubject = QStringLiteral("quilo-user-42");

    TestIdentityProvider();
    ~TestIdentityProvider();

    AccountHttpResponse handle(const AccountHttpRequest& request);

    // An attempt-scoped HTTP client that routes to this provider and refuses
    // other origins, as the account layer's client does.
    OidcHttpClientFactory httpFactory();

    // The browser's first half: the authorization page's redirect address.
    // Over HTTP the same step is GET /authorize (a sign-in form) and POST
    // /interaction/<id> with login=<subject>&consent=allow (a redirect).
    QUrl authorizeAndRedirect(const QUrl& authorizationUrl);

    // The issuer this provider names itself; its endpoints lie on it.
    QString issuer = kIssuer;
    Signing signing = Signing::Rs256;
    // Applied to the ID token's claims before signing.
    std::function<void(nlohmann::json&)> patchClaims;
    std::function<void(nlohmann::json&)> patchDiscovery;
    std::function<void(nlohmann::json&)> patchTokenResponse;
    int jwksStatus = 200;
    bool emptyKeySet = false;
    // Makes the authorization redirect carry another state.
    bool wrongState = false;

    // Deletion request ids whose deletion page the browser visited.
    QStringList deletionsConfirmed;
    // Every code, verifier and token the provider saw or issued.
    QStringList secretsSeen;
    int tokenRequests = 0;
    QList<AccountHttpRequest> tokenRequestLog;
    QStringList requestedOrigins;
    int liveClients() const { return *_liveClients; }

private:
    struct Grant {
        QString challenge;
        QString nonce;
        QString redirect;
        bool used = false;
    };

    AccountHttpResponse json(int status, const nlohmann::json& body) const;
    AccountHttpResponse token(const AccountHttpRequest& request);
    QString signIdToken(nlohmann::json claims) const;

    std::shared_ptr<EVP_PKEY> _rsa;
    std::shared_ptr<EVP_PKEY> _ec;
    std::shared_ptr<EVP_PKEY> _stranger;
    QHash<QString, Grant> _grants;
    // Authorization requests waiting for the sign-in form, by interaction id.
    QHash<QString, QUrl> _interactions;
    std::shared_ptr<int> _liveClients = std::make_shared<int>(0);
};

} // namespace velmora::testing
