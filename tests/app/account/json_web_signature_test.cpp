/*
 * Checks the path of an ID token: a published key set is parsed, a compact token is verified
 * against it, and the claims are then compared with what the sign-in expects. Tokens are signed
 * here with keys generated at run time, and the public halves of three of them form the provider's
 * set. Refusal cases are mostly built by changing one thing in an otherwise good token, so a case
 * points at the rule that has to catch it.
 */
#include "test_jws.h"

#include "app/account/id_token_verifier.h"
#include "app/account/json_web_key_set.h"
#include "app/account/json_web_signature.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

using velmora::JsonWebKeySet;
using velmora::JsonWebSignature;
using namespace velmora::testing;

namespace {

// The token lives 300 seconds, from 1800000000 to 1800000300. The verifier test passes its own
// time within that span, so the result doesn't depend on the real clock.
const nlohmann::json kClaims = {{"iss", "https://id.velmora.test"}, {"sub", "user-1"}, {"aud", "velmora"},
                                {"iat", 1800000000}, {"exp", 1800000300}, {"nonce", "n-1"}};

// The stranger key is left out of the provider's set, so a token it signs has a well-formed
// signature that no published key matches.
struct Keys {
    std::shared_ptr<EVP_PKEY> rsa = generateRsaKey();
    std::shared_ptr<EVP_PKEY> ec = generateEcKey("P-256");
    std::shared_ptr<EVP_PKEY> ec384 = generateEcKey("P-384");
    std::shared_ptr<EVP_PKEY> stranger = generateRsaKey();
};

// The keys are generated on first use and then shared. Tokens and key sets built in separate calls
// must come from the same pairs, or good signatures would fail.
const Keys& keys() {
    static const Keys instance;
    return instance;
}

// Returns a value, so it can't use a fatal ASSERT. On a parse failure it records the error and
// goes on with an empty set.
JsonWebKeySet setOf(const nlohmann::json& jwks) {
    const auto set = JsonWebKeySet::parse(QByteArray::fromStdString(jwks.dump()));
    EXPECT_TRUE(set);
    return set.value_or(JsonWebKeySet());
}

// Only ec-1 is given an algorithm, ES256. The RSA key is given none, and the tests expect it to
// serve RS256, RS512 and PS256 alike.
JsonWebKeySet providerSet() {
    return setOf({{"keys",
                   {publicJwk(keys().rsa.get(), "rsa-1"), publicJwk(keys().ec.get(), "ec-1", "ES256"),
                    publicJwk(keys().ec384.get(), "ec-2")}}});
}

// Replaces the middle part and keeps header and signature, so the signature still covers the old
// payload.
QString swapPayload(const QString& token, const nlohmann::json& payload) {
    QStringList parts = token.split('.');
    parts[1] = QString::fromLatin1(base64Url(QByteArray::fromStdString(payload.dump())));
    return parts.join('.');
}

} // namespace

TEST(JsonWebSignature, VerifiesTheAllowedAsymmetricAlgorithms) {
    const JsonWebKeySet set = providerSet();
    ASSERT_EQ(set.keys().size(), 3);
    const std::vector<std::pair<nlohmann::json, EVP_PKEY*>> good = {
        {{{"alg", "RS256"}, {"kid", "rsa-1"}}, keys().rsa.get()},
        {{{"alg", "RS512"}, {"kid", "rsa-1"}}, keys().rsa.get()},
        {{{"alg", "PS256"}, {"kid", "rsa-1"}}, keys().rsa.get()},
        {{{"alg", "ES256"}, {"kid", "ec-1"}}, keys().ec.get()},
        {{{"alg", "ES384"}, {"kid", "ec-2"}}, keys().ec384.get()},
        // Without a kid every key that fits the algorithm is tried.
        {{{"alg", "ES256"}}, keys().ec.get()},
    };
    // The fatal check on the payload comes first, because reading the subject from an empty result
    // would be undefined.
    for (const auto& [header, key] : good) {
        const auto payload = JsonWebSignature::verify(signCompact(header, kClaims, key), set);
        ASSERT_TRUE(payload) << header.dump();
        EXPECT_EQ((*payload)["sub"], "user-1");
    }
}

TEST(JsonWebSignature, RefusesForgedOrUnfitTokens) {
    const JsonWebKeySet set = providerSet();
    const QString good = signCompact({{"alg", "RS256"}, {"kid", "rsa-1"}}, kClaims, keys().rsa.get());
    nlohmann::json other = kClaims;
    other["sub"] = "user-2";
    // The public key's own text serves as the HMAC secret below. A verifier that let the header
    // choose HS256 and used the published key as the secret would accept that token.
    const QByteArray rsaJwkText = QByteArray::fromStdString(publicJwk(keys().rsa.get(), "rsa-1").dump());
    const QString signature = good.split('.').at(2);
    // The entries cover the algorithm, the signature, the choice of key and the token's shape. For
    // example, the ES384 case names ec-1, which is pinned to ES256, and the two-part case cuts the
    // signature off the good token.
    const std::vector<std::pair<const char*, QString>> refused = {
        {"alg none", QString::fromLatin1(base64Url(R"({"alg":"none"})") + '.' +
                                         base64Url(QByteArray::fromStdString(kClaims.dump())) + '.')},
        {"alg none with the good signature",
         QString::fromLatin1(base64Url(R"({"alg":"none","kid":"rsa-1"})")) + '.' + good.split('.').at(1) + '.' + signature},
        {"HS256 keyed with the public key", signHs256({{"alg", "HS256"}, {"kid", "rsa-1"}}, kClaims, rsaJwkText)},
        {"tampered payload", swapPayload(good, other)},
        {"signed by a stranger", signCompact({{"alg", "RS256"}, {"kid", "rsa-1"}}, kClaims, keys().stranger.get())},
        {"unknown kid", signCompact({{"alg", "RS256"}, {"kid", "rsa-9"}}, kClaims, keys().rsa.get())},
        {"key pinned to another alg", signCompact({{"alg", "ES384"}, {"kid", "ec-1"}}, kClaims, keys().ec.get())},
        {"EC key under an RSA alg", signCompact({{"alg", "RS256"}, {"kid", "ec-1"}}, kClaims, keys().ec.get())},
        {"critical header", signCompact({{"alg", "RS256"}, {"kid", "rsa-1"}, {"crit", {"exp"}}}, kClaims, keys().rsa.get())},
        {"kid as a number", signCompact({{"alg", "RS256"}, {"kid", 1}}, kClaims, keys().rsa.get())},
        {"padded segment", good + "="},
        {"two parts", good.section('.', 0, 1)},
        {"four parts", good + ".x"},
        {"empty signature", good.section('.', 0, 1) + '.'},
    };
    for (const auto& [name, token] : refused) {
        EXPECT_FALSE(JsonWebSignature::verify(token, set)) << name;
    }
    // The control: the unchanged token still passes with the same set, so the refusals above come
    // from the changes and not from a set that refuses everything.
    EXPECT_TRUE(JsonWebSignature::verify(good, set));
}

TEST(JsonWebKeySet, KeepsOnlyUsablePublicSigningKeys) {
    // A private member in a published key makes the whole entry unusable, even though its public
    // part is intact.
    auto rsaWithPrivate = publicJwk(keys().rsa.get(), "leaked");
    rsaWithPrivate["d"] = "AAAA";
    auto encryption = publicJwk(keys().rsa.get(), "enc");
    encryption["use"] = "enc";
    auto badPoint = publicJwk(keys().ec.get(), "bad-point");
    // 43 base64url characters hold 32 bytes, the size of a P-256 coordinate. The cut P-384 value
    // therefore has the right length but doesn't belong to this key's x, so a length check alone
    // would not catch it.
    badPoint["y"] = publicJwk(keys().ec384.get(), "x")["y"].get<std::string>().substr(0, 43);
    const JsonWebKeySet set = setOf({{"keys",
                                      {rsaWithPrivate, encryption, badPoint,
                                       publicJwk(generateRsaKey(1024).get(), "short"),
                                       {{"kty", "oct"}, {"k", "c2VjcmV0"}, {"kid", "hmac"}},
                                       "not an object",
                                       publicJwk(keys().ec.get(), "ok")}}});
    // One of seven entries remains. Unusable entries, even one that is not an object, are dropped
    // without failing the parse of the rest.
    ASSERT_EQ(set.keys().size(), 1);
    EXPECT_EQ(set.keys().first().kid, "ok");
    // The outer shape is strict, unlike the entries: keys must be a list inside an object. An
    // empty list is still a valid set, just one without keys.
    EXPECT_FALSE(JsonWebKeySet::parse(R"({"keys":{}})"));
    EXPECT_FALSE(JsonWebKeySet::parse("[]"));
    EXPECT_TRUE(JsonWebKeySet::parse(R"({"keys":[]})")->isEmpty());
}

TEST(IdTokenVerifier, ChecksIssuerAudienceExpiryNonceAndSubject) {
    const JsonWebKeySet set = providerSet();
    // The last value is the time to check against, 100 seconds after issue and 200 before expiry.
    const velmora::IdTokenExpectations expected{"https://id.velmora.test", "velmora", "n-1", 1800000100};
    // The claims are changed before signing, so the signature is good in each case and only the
    // claim checks can refuse the token.
    const auto token = [](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json claims = kClaims;
        change(claims);
        return signCompact({{"alg", "RS256"}, {"kid", "rsa-1"}}, claims, keys().rsa.get());
    };
    EXPECT_TRUE(velmora::verifyIdToken(token([](auto&) {}), set, expected));
    // An audience list is accepted when the expected client is one of its entries.
    EXPECT_TRUE(velmora::verifyIdToken(token([](auto& c) { c["aud"] = {"other", "velmora"}; }), set, expected));
    // The expired case ends 61 seconds before the given time, at 1800000039, so a tolerance of up
    // to 60 seconds must still refuse it.
    const std::vector<std::pair<const char*, std::function<void(nlohmann::json&)>>> refused = {
        {"wrong issuer", [](auto& c) { c["iss"] = "https://evil.test"; }},
        {"wrong audience", [](auto& c) { c["aud"] = "someone-else"; }},
        {"wrong nonce", [](auto& c) { c["nonce"] = "n-2"; }},
        {"no nonce", [](auto& c) { c.erase("nonce"); }},
        {"expired beyond the tolerance", [](auto& c) { c["exp"] = 1800000100 - 61; }},
        {"no subject", [](auto& c) { c.erase("sub"); }},
        {"no iat", [](auto& c) { c.erase("iat"); }},
    };
    for (const auto& [name, change] : refused) {
        EXPECT_FALSE(velmora::verifyIdToken(token(change), set, expected)) << name;
    }
}
