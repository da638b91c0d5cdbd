#pragma once

#include "app/account/json_web_key_set.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace velmora {

// Compact JSON Web Signatures checked with OpenSSL against a key set.
class JsonWebSignature {
public:
    // The asymmetric algorithms an ID token may be signed with; "none" and the
    // HMAC family are never accepted.
    static const QStringList& allowedAlgorithms();

    // The payload of `token` when its protected header names an allowed
    // algorithm, has no critical extensions, and a key of `keys` that fits the
    // header verifies the signature; otherwise none.
    static std::optional<nlohmann::ordered_json> verify(const QString& token, const JsonWebKeySet& keys);
};

} // namespace velmora
