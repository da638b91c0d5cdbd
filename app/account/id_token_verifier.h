#pragma once

#include "app/account/json_web_key_set.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace velmora {

// The OpenID Connect checks of an ID token returned by the token endpoint.
struct IdTokenExpectations {
    QString issuer;
    QString clientId;
    QString nonce;
    double now = 0; // seconds since the epoch
};

// The claims of `idToken` when its signature verifies with `keys` and it was
// issued by the expected issuer for this client with this attempt's nonce,
// carries `sub` and `iat`, and has not expired (60 seconds of clock
// tolerance); otherwise none.
std::optional<nlohmann::ordered_json> verifyIdToken(const QString& idToken, const JsonWebKeySet& keys,
                                                    const IdTokenExpectations& expected);

} // namespace velmora
