/*
 * Decides whether the claims of an ID token are acceptable, checking issuer, subject, audience,
 * authorised party and times in turn and stopping at the first that fails. It does not look at the
 * signature, so the caller must have verified the token beforehand.
 */
#include "app/account/verified_id_token_claims.h"

#include <cmath>

namespace velmora {
namespace {

constexpr double kClockTolerance = 60.0;

// Comparisons with NaN are false, so a NaN time would slip past each rejection below.
bool isFiniteNumber(const nlohmann::ordered_json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

bool isAdmittedSubject(const nlohmann::ordered_json& sub) {
    if (!sub.is_string()) {
        return false;
    }
    const auto& text = sub.get_ref<const std::string&>();
    if (text.empty() || text.size() > 255) {
        return false;
    }
    // Allows visible ASCII only: spaces, control characters and all bytes of non-ASCII text are
    // refused, so the byte count above equals the character count.
    for (const unsigned char c : text) {
        if (c < 33 || c > 126) {
            return false;
        }
    }
    return true;
}

bool isAdmittedAudience(const nlohmann::ordered_json& aud, const std::string& clientId) {
    if (aud.is_string()) {
        return aud.get_ref<const std::string&>() == clientId;
    }
    // An empty array needs its own refusal, because the loop below would find nothing wrong with
    // it.
    if (!aud.is_array() || aud.empty()) {
        return false;
    }
    // A repeated client id passes, while one foreign entry refuses the whole list.
    for (const auto& entry : aud) {
        if (!entry.is_string() || entry.get_ref<const std::string&>() != clientId) {
            return false;
        }
    }
    return true;
}

} // namespace

bool hasAdmittedNativeIdTokenClaims(const nlohmann::ordered_json& claims, const QString& issuer,
                                    const QString& clientId, double now) {
    if (issuer.isEmpty() || !claims.is_object()) {
        return false;
    }
    const std::string client = clientId.toStdString();
    const auto iss = claims.find("iss");
    if (iss == claims.end() || !iss->is_string() ||
        iss->get_ref<const std::string&>() != issuer.toStdString()) {
        return false;
    }
    const auto sub = claims.find("sub");
    if (sub == claims.end() || !isAdmittedSubject(*sub)) {
        return false;
    }
    const auto aud = claims.find("aud");
    if (aud == claims.end() || !isAdmittedAudience(*aud, client)) {
        return false;
    }
    // Optional, but when present it must name this client.
    const auto azp = claims.find("azp");
    if (azp != claims.end() && (!azp->is_string() || azp->get_ref<const std::string&>() != client)) {
        return false;
    }
    const auto iat = claims.find("iat");
    const auto exp = claims.find("exp");
    if (iat == claims.end() || exp == claims.end() || !isFiniteNumber(*iat) ||
        !isFiniteNumber(*exp)) {
        return false;
    }
    const double issuedAt = iat->get<double>();
    const double expires = exp->get<double>();
    // With now = 1000, an iat of 1060 passes and 1061 fails; an exp of 941 passes and 940 fails.
    // The last test refuses a token that expires no later than it was issued, whatever the
    // tolerance.
    if (issuedAt > now + kClockTolerance || expires <= now - kClockTolerance || expires <= issuedAt) {
        return false;
    }
    const auto nbf = claims.find("nbf");
    if (nbf != claims.end()) {
        if (!isFiniteNumber(*nbf)) {
            return false;
        }
        // A start at or after the expiry would leave no moment at which the token is valid.
        const double notBefore = nbf->get<double>();
        if (notBefore > now + kClockTolerance || notBefore >= expires) {
            return false;
        }
    }
    return true;
}

} // namespace velmora
