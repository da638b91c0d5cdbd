#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace velmora {

// The account and time claims of a verified ID token that this app admits:
// issuer, a printable subject of 1..255 characters, the client as the only
// audience and authorised party, and iat/exp/nbf within 60 seconds of `now`
// (seconds since the epoch).
bool hasAdmittedNativeIdTokenClaims(const nlohmann::ordered_json& claims, const QString& issuer,
                                    const QString& clientId, double now);

} // namespace velmora
