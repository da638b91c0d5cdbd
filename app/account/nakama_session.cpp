/*
 * Builds a session from an access and a refresh token by reading the claims in their payloads.
 * restore decodes both tokens, takes user id and vars from the access token and an expiry from
 * each, and keeps the token texts unchanged beside them. A needed claim that is missing ends in a
 * FormatError, so no half-filled session comes out of it.
 */
#include "app/account/nakama_session.h"

#include "app/account/jwt_payload.h"
#include "app/platform/bounded_json.h"
#include "app/platform/errors.h"

namespace velmora {
namespace {

QDateTime expiryOf(const nlohmann::ordered_json& claims) {
    // Seconds of the years 0000 to 9999, the span every stored time of ours
    // keeps; a real is taken only when it is whole.
    constexpr std::int64_t kFirstSecond = -62167219200;
    constexpr std::int64_t kLastSecond = 253402300799;
    const auto exp = claims.find("exp");
    // A missing claim and one outside the range both become none, and so end in the same error
    // below.
    const std::optional<std::int64_t> seconds =
        exp == claims.end() ? std::nullopt : boundedJsonInteger(*exp, kFirstSecond, kLastSecond);
    if (!seconds) {
        throw FormatError("Invalid Nakama session token");
    }
    return QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
}

nlohmann::ordered_json claimsOf(const QString& token) {
    nlohmann::ordered_json claims = decodeJwtPayload(token);
    if (!claims.is_object()) {
        throw FormatError("Invalid Nakama session token");
    }
    return claims;
}

} // namespace

NakamaSession::NakamaSession(QString token, QString refreshToken, QString userId, Vars vars,
                             QDateTime expiresAt, QDateTime refreshExpiresAt)
    : _token(std::move(token)), _refreshToken(std::move(refreshToken)),
      _userId(std::move(userId)), _vars(std::move(vars)), _expiresAt(std::move(expiresAt)),
      _refreshExpiresAt(std::move(refreshExpiresAt)) {}

std::optional<NakamaSession> NakamaSession::restore(const QString& token,
                                                    const QString& refreshToken) {
    if (token.isEmpty() || refreshToken.isEmpty()) {
        return std::nullopt;
    }
    const nlohmann::ordered_json claims = claimsOf(token);
    const nlohmann::ordered_json refreshClaims = claimsOf(refreshToken);
    const auto uid = claims.find("uid");
    if (uid == claims.end() || !uid->is_string()) {
        throw FormatError("Invalid Nakama session token");
    }
    Vars vars;
    // Vars are optional: without a vrs object the map stays empty, and values that are not strings
    // are skipped. {"identity":"guest","n":1} keeps identity alone.
    if (const auto vrs = claims.find("vrs"); vrs != claims.end() && vrs->is_object()) {
        for (const auto& [key, value] : vrs->items()) {
            if (value.is_string()) {
                vars.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
            }
        }
    }
    return NakamaSession(token, refreshToken, QString::fromStdString(uid->get<std::string>()),
                         std::move(vars), expiryOf(claims), expiryOf(refreshClaims));
}

// Changes a copy only. The tokens stay the same, so the vars may then differ from the claims
// inside the access token.
NakamaSession NakamaSession::withVars(Vars vars) const {
    NakamaSession copy = *this;
    copy._vars = std::move(vars);
    return copy;
}

} // namespace velmora
