/*
 * Checks the rules on which an OpenID Connect sign-in rests: which ID token claims are admitted,
 * which provider metadata is accepted, and what an authorization request carries. The first two
 * start from a valid document and apply one named change per case, so a failure points to the rule
 * concerned. The last compares a fixed challenge pair, then looks at the shape and freshness of
 * the random values and at the finished address.
 */
#include "app/account/oidc_authorization_request.h"
#include "app/account/oidc_provider_metadata.h"
#include "app/account/verified_id_token_claims.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>

#include <gtest/gtest.h>

using velmora::OidcAuthorizationRequest;
using velmora::OidcProviderMetadata;
using Json = nlohmann::ordered_json;

namespace {

// Compared exactly: the same address with a trailing slash is refused both as a token issuer and
// as a metadata issuer.
const QString kIssuer = "https://id.velmora.test";
// Passed in as the current time, which makes the clock tolerance testable to the second.
constexpr double kNow = 1'800'000'000.0;

// The smallest admitted set: without azp or nbf, and valid for 300 s from now.
Json goodClaims() {
    return {{"iss", kIssuer.toStdString()}, {"sub", "user-1"}, {"aud", "velmora"},
            {"iat", kNow}, {"exp", kNow + 300}};
}

struct ClaimCase {
    const char* name;
    std::function<void(Json&)> change;
    bool admitted;
};

} // namespace

TEST(AdmittedIdTokenClaims, FollowTheAccountAndTimeRules) {
    // Times are allowed a clock difference of about a minute: 59 s off passes and 61 s off fails.
    // Cases with a past exp also move iat back to 600 s ago, because exp must be later than iat
    // and the wrong rule would otherwise refuse them. The claims azp and nbf may be absent, but
    // once present they must be valid, so a null nbf is refused. An audience list may name this
    // client and no other.
    const std::vector<ClaimCase> cases = {
        {"unchanged", [](Json&) {}, true},
        {"other issuer", [](Json& c) { c["iss"] = "https://id.velmora.test/"; }, false},
        {"no issuer", [](Json& c) { c.erase("iss"); }, false},
        {"255 printable subject", [](Json& c) { c["sub"] = std::string(255, '~'); }, true},
        {"256 character subject", [](Json& c) { c["sub"] = std::string(256, 'a'); }, false},
        {"subject with a space", [](Json& c) { c["sub"] = "user 1"; }, false},
        {"subject with a non-ASCII letter", [](Json& c) { c["sub"] = "us\xc3\xa9r"; }, false},
        {"empty subject", [](Json& c) { c["sub"] = ""; }, false},
        {"numeric subject", [](Json& c) { c["sub"] = 42; }, false},
        {"audience list of the client", [](Json& c) { c["aud"] = {"velmora"}; }, true},
        {"audience list with a second audience", [](Json& c) { c["aud"] = {"velmora", "other"}; }, false},
        {"empty audience list", [](Json& c) { c["aud"] = Json::array(); }, false},
        {"other audience", [](Json& c) { c["aud"] = "other"; }, false},
        {"azp of the client", [](Json& c) { c["azp"] = "velmora"; }, true},
        {"azp of another client", [](Json& c) { c["azp"] = "other"; }, false},
        {"iat 59 s ahead", [](Json& c) { c["iat"] = kNow + 59; }, true},
        {"iat 61 s ahead", [](Json& c) { c["iat"] = kNow + 61; c["exp"] = kNow + 400; }, false},
        {"iat as text", [](Json& c) { c["iat"] = "1800000000"; }, false},
        {"exp equal to iat", [](Json& c) { c["exp"] = kNow; }, false},
        {"exp 59 s ago", [](Json& c) { c["iat"] = kNow - 600; c["exp"] = kNow - 59; }, true},
        {"exp 61 s ago", [](Json& c) { c["iat"] = kNow - 600; c["exp"] = kNow - 61; }, false},
        {"no exp", [](Json& c) { c.erase("exp"); }, false},
        {"nbf before exp", [](Json& c) { c["nbf"] = kNow; }, true},
        {"nbf equal to exp", [](Json& c) { c["nbf"] = kNow + 300; }, false},
        {"nbf 61 s ahead", [](Json& c) { c["nbf"] = kNow + 61; }, false},
        {"nbf as null", [](Json& c) { c["nbf"] = nullptr; }, false},
    };
    for (const auto& testCase : cases) {
        // A new copy for each case keeps one change from leaking into the next.
        Json claims = goodClaims();
        testCase.change(claims);
        EXPECT_EQ(velmora::hasAdmittedNativeIdTokenClaims(claims, kIssuer, "velmora", kNow), testCase.admitted)
            << testCase.name;
    }
    // Otherwise good claims are not admitted when no issuer is configured.
    EXPECT_FALSE(velmora::hasAdmittedNativeIdTokenClaims(goodClaims(), QString(), "velmora", kNow));
}

namespace {

// The jwks_uri spells out port 443 while the issuer leaves it out. The two count as the same
// origin, because 443 is the default for https. Listing plain beside S256 is fine as long as S256
// is there.
QByteArray discovery(const std::function<void(nlohmann::json&)>& change = {}) {
    nlohmann::json document = {
        {"issuer", kIssuer.toStdString()},
        {"authorization_endpoint", "https://id.velmora.test/authorize"},
        {"token_endpoint", "https://id.velmora.test/oauth/token"},
        {"jwks_uri", "https://id.velmora.test:443/jwks"},
        {"code_challenge_methods_supported", {"plain", "S256"}},
    };
    // The default argument is an empty function, and calling that would throw.
    if (change) {
        change(document);
    }
    return QByteArray::fromStdString(document.dump());
}

} // namespace

TEST(ProviderMetadata, KeepsEveryEndpointOnTheIssuerOriginWithS256) {
    const QUrl issuer(kIssuer);
    const auto good = OidcProviderMetadata::parse(discovery());
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->satisfiesContract(issuer));

    // One broken rule per entry. A port, host or scheme that differs from the issuer's leaves its
    // origin, and a lone question mark already counts as a query.
    const std::vector<std::pair<const char*, std::function<void(nlohmann::json&)>>> refused = {
        {"token endpoint on another port", [](auto& d) { d["token_endpoint"] = "https://id.velmora.test:8443/token"; }},
        {"token endpoint with a query", [](auto& d) { d["token_endpoint"] = "https://id.velmora.test/token?x=1"; }},
        {"token endpoint with an empty query", [](auto& d) { d["token_endpoint"] = "https://id.velmora.test/token?"; }},
        {"authorization on another host", [](auto& d) { d["authorization_endpoint"] = "https://evil.test/authorize"; }},
        {"authorization over http", [](auto& d) { d["authorization_endpoint"] = "http://id.velmora.test/authorize"; }},
        {"keys with user information", [](auto& d) { d["jwks_uri"] = "https://a@id.velmora.test/jwks"; }},
        {"keys with a fragment", [](auto& d) { d["jwks_uri"] = "https://id.velmora.test/jwks#k"; }},
        {"no keys address", [](auto& d) { d.erase("jwks_uri"); }},
        {"other issuer", [](auto& d) { d["issuer"] = "https://id.velmora.test/"; }},
        {"plain only", [](auto& d) { d["code_challenge_methods_supported"] = {"plain"}; }},
        {"no challenge methods", [](auto& d) { d.erase("code_challenge_methods_supported"); }},
        {"endpoint as a number", [](auto& d) { d["token_endpoint"] = 7; }},
    };
    for (const auto& [name, change] : refused) {
        const auto metadata = OidcProviderMetadata::parse(discovery(change));
        // A document may be refused while parsing or by the contract check. The test accepts
        // either, so a rule can move between the two.
        EXPECT_TRUE(!metadata || !metadata->satisfiesContract(issuer)) << name;
    }
    // Valid JSON that is not an object is refused in the same way as broken JSON.
    EXPECT_FALSE(OidcProviderMetadata::parse("[1,2]"));
    EXPECT_FALSE(OidcProviderMetadata::parse("{not json"));
}

TEST(AuthorizationRequest, CarriesFreshStateNonceAndS256Challenge) {
    // A fixed pair pins the S256 transform: the SHA-256 of the verifier text in URL-safe Base64
    // without padding, which makes 43 characters out of 32 bytes.
    EXPECT_EQ(OidcAuthorizationRequest::challengeFor("dBjftJeZ4CVP-mJ0kzLYUIDd2bDA7d7vAJNY3rMz3VE"),
              "Ap1DFELHE-b3CFmZiCHlvMAyaywiB-PO7jvVnyXqb7M");

    const QUrl redirect("http://127.0.0.1:17545/callback");
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        // A new request per round, since the state, nonce and verifier belong to one sign-in and
        // must not be reused.
        const OidcAuthorizationRequest request("velmora", redirect);
        EXPECT_EQ(request.codeVerifier().size(), 43);
        EXPECT_EQ(request.nonce().size(), 64);
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(request.nonce()).hasMatch());
        // The form of a random UUID: the 4 marks the version, and the first character of the
        // fourth group, 8, 9, a or b, marks the variant.
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                        .match(request.state())
                        .hasMatch())
            << request.state().toStdString();
        seen << request.state() << request.nonce() << request.codeVerifier();
    }
    // 20 requests with three values each make 60 entries, so a smaller set would reveal a repeated
    // value.
    EXPECT_EQ(seen.size(), 60);

    const OidcAuthorizationRequest request("velmora", redirect);
    // The endpoint brings a query of its own. It has to survive, with %26 still escaped, or tenant
    // would be cut to "a" and a stray item b would appear.
    const QUrl address = request.authorizationUrl(QUrl("https://id.velmora.test/authorize?tenant=a%26b"));
    const QUrlQuery query(address);
    const auto value = [&](const char* key) { return query.queryItemValue(key, QUrl::FullyDecoded); };
    EXPECT_EQ(value("tenant"), "a&b");
    EXPECT_EQ(value("response_type"), "code");
    EXPECT_EQ(value("client_id"), "velmora");
    EXPECT_EQ(value("redirect_uri"), "http://127.0.0.1:17545/callback");
    EXPECT_EQ(value("scope"), "openid");
    // Asks the provider to have the user log in again instead of silently using an existing
    // browser session.
    EXPECT_EQ(value("prompt"), "login");
    EXPECT_EQ(value("state"), request.state());
    EXPECT_EQ(value("nonce"), request.nonce());
    // Only the challenge travels in the address. The verifier is kept back to prove later that the
    // code belongs to this request.
    EXPECT_EQ(value("code_challenge"), request.codeChallenge());
    EXPECT_EQ(value("code_challenge_method"), "S256");
    // The verifier itself never goes to the browser.
    EXPECT_FALSE(address.toString(QUrl::FullyEncoded).contains(request.codeVerifier()));
    // Adding the parameters must leave the provider's host and path as they were.
    EXPECT_EQ(address.host(), "id.velmora.test");
    EXPECT_EQ(address.path(), "/authorize");
}
