/*
 * Decides whether an ID token may be accepted for the current sign-in. The signature is verified
 * first and the claims are read only from that verified payload; issuer, audience, expiry,
 * required members and nonce follow. The first failed check returns none, without telling the
 * caller which one it was.
 */
#include "app/account/id_token_verifier.h"

#include "app/account/json_web_signature.h"

#include <openssl/crypto.h>

#include <cmath>

namespace velmora {
namespace {

// The audience may be one string or an array; in an array one matching entry is enough, and
// entries that are not strings are passed over.
bool audienceContains(const nlohmann::ordered_json& aud, const std::string& clientId) {
    if (aud.is_string()) {
        return aud.get_ref<const std::string&>() == clientId;
    }
    if (aud.is_array()) {
        for (const auto& entry : aud) {
            if (entry.is_string() && entry.get_ref<const std::string&>() == clientId) {
                return true;
            }
        }
    }
    return false;
}

// CRYPTO_memcmp takes the same time wherever the bytes differ. The lengths are compared first
// because it reads a.size() bytes from both buffers.
bool sameSecret(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

std::optional<nlohmann::ordered_json> verifyIdToken(const QString& idToken, const JsonWebKeySet& keys,
                                                    const IdTokenExpectations& expected) {
    auto claims = JsonWebSignature::verify(idToken, keys);
    if (!claims) {
        return std::nullopt;
    }
    const auto iss = claims->find("iss");
    const auto aud = claims->find("aud");
    const auto exp = claims->find("exp");
    const auto nonce = claims->find("nonce");
    if (iss == claims->end() || !iss->is_string() ||
        iss->get_ref<const std::string&>() != expected.issuer.toStdString()) {
        return std::nullopt;
    }
    if (aud == claims->end() || !audienceContains(*aud, expected.clientId.toStdString())) {
        return std::nullopt;
    }
    // With exp 1000 the token still passes at now 1059 and is refused at 1060, since 1000 + 60 <=
    // 1060.
    if (exp == claims->end() || !exp->is_number() || !std::isfinite(exp->get<double>()) ||
        exp->get<double>() + 60.0 <= expected.now) {
        return std::nullopt;
    }
    // Only the presence of these two is checked, not their type or value.
    if (!claims->contains("sub") || !claims->contains("iat")) {
        return std::nullopt;
    }
    // An empty expected nonce is refused outright; otherwise a token with an empty nonce claim
    // would match it.
    if (nonce == claims->end() || !nonce->is_string() || expected.nonce.isEmpty() ||
        !sameSecret(nonce->get_ref<const std::string&>(), expected.nonce.toStdString())) {
        return std::nullopt;
    }
    return claims;
}

} // namespace velmora
