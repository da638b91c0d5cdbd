#pragma once

#include "app/account/nakama_session.h"

namespace velmora {

// Reads the identity that the game server puts into the access token's "vrs".
class NakamaSessionClaims {
public:
    // A copy of the session whose vars are empty or exactly {"identity": "guest"
    // or "oidc"}; a format error when the claim has another form.
    static NakamaSession restoreIdentityVars(const NakamaSession& session);

    static NakamaSession::Vars identityVarsFromAccessToken(const QString& token);
};

} // namespace velmora
