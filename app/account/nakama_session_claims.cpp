/*
 * Replaces a session's vars with the identity claim read afresh from its access token, so other
 * vars it held are dropped. A token without that claim gives empty vars. A claim of the wrong type
 * or value throws a FormatError.
 */
#include "app/account/nakama_session_claims.h"

#include "app/account/jwt_payload.h"
#include "app/platform/errors.h"

#include <QStringList>

namespace velmora {
namespace {

[[noreturn]] void invalidClaim() { throw FormatError("Invalid Nakama session identity claim"); }

} // namespace

NakamaSession NakamaSessionClaims::restoreIdentityVars(const NakamaSession& session) {
    return session.withVars(identityVarsFromAccessToken(session.token()));
}

NakamaSession::Vars NakamaSessionClaims::identityVarsFromAccessToken(const QString& token) {
    if (token.split(QLatin1Char('.')).size() != 3) {
        invalidClaim();
    }
    const nlohmann::ordered_json claims = decodeJwtPayload(token);
    if (!claims.is_object()) {
        invalidClaim();
    }
    const auto vrs = claims.find("vrs");
    // Absent and null both mean no identity, which is not an error; a vrs of another type is.
    if (vrs == claims.end() || vrs->is_null()) {
        return {};
    }
    if (!vrs->is_object()) {
        invalidClaim();
    }
    const auto identity = vrs->find("identity");
    if (identity == vrs->end() || identity->is_null()) {
        return {};
    }
    if (!identity->is_string()) {
        invalidClaim();
    }
    const std::string value = identity->get<std::string>();
    // The match is exact and case-sensitive: "Guest" is refused.
    if (value != "guest" && value != "oidc") {
        invalidClaim();
    }
    return {{QStringLiteral("identity"), QString::fromStdString(value)}};
}

} // namespace velmora
