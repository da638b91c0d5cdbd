/*
 * Reads a JSON Web Key Set and turns its usable entries into OpenSSL public keys. parse() filters
 * the entries and passes each to the RSA or EC builder, and both builders finish in fromParams().
 * An entry that cannot be used is dropped without failing the set, so a parsed set may be empty.
 * candidates() later narrows the stored keys by key id and algorithm for a signature check.
 */
#include "app/account/json_web_key_set.h"

#include "app/account/jwt_payload.h"

#include <nlohmann/json.hpp>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

namespace velmora {
namespace {

constexpr int kMinRsaBits = 2048;

// Gives the decoded bytes of a base64url member. A missing, non-string, empty, padded or
// undecodable member gives none, so the callers need only one test.
std::optional<QByteArray> member(const nlohmann::json& jwk, const char* name) {
    const auto found = jwk.find(name);
    if (found == jwk.end() || !found->is_string()) {
        return std::nullopt;
    }
    const std::string& text = found->get_ref<const std::string&>();
    if (text.empty() || text.find('=') != std::string::npos) {
        return std::nullopt;
    }
    try {
        return decodeBase64Url(QByteArray::fromStdString(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A missing member and one of another type both read as an empty string.
QString textMember(const nlohmann::json& jwk, const char* name) {
    const auto found = jwk.find(name);
    return found != jwk.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                    : QString();
}

// The builder stays the caller's to free; the parameters and context made here are released on
// every path. The returned pointer frees the key with EVP_PKEY_free when its last copy goes.
std::shared_ptr<EVP_PKEY> fromParams(const char* type, OSSL_PARAM_BLD* builder) {
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(builder);
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, type, nullptr);
    EVP_PKEY* key = nullptr;
    if (params && context && EVP_PKEY_fromdata_init(context) == 1) {
        if (EVP_PKEY_fromdata(context, &key, EVP_PKEY_PUBLIC_KEY, params) != 1) {
            key = nullptr;
        }
    }
    // Reached after failures too: both free functions accept null.
    EVP_PKEY_CTX_free(context);
    OSSL_PARAM_free(params);
    return key ? std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free) : nullptr;
}

std::shared_ptr<EVP_PKEY> rsaKey(const nlohmann::json& jwk) {
    const auto n = member(jwk, "n");
    const auto e = member(jwk, "e");
    // Limits the public exponent to 8 bytes, which is 64 bits.
    if (!n || !e || e->size() > 8) {
        return nullptr;
    }
    BIGNUM* modulus = BN_bin2bn(reinterpret_cast<const unsigned char*>(n->constData()),
                                static_cast<int>(n->size()), nullptr);
    BIGNUM* exponent = BN_bin2bn(reinterpret_cast<const unsigned char*>(e->constData()),
                                 static_cast<int>(e->size()), nullptr);
    OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
    std::shared_ptr<EVP_PKEY> key;
    // Counts significant bits rather than bytes: a 256-byte modulus whose top bit is clear has at
    // most 2047 bits and is refused.
    if (modulus && exponent && builder && BN_num_bits(modulus) >= kMinRsaBits &&
        OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_N, modulus) == 1 &&
        OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_E, exponent) == 1) {
        key = fromParams("RSA", builder);
    }
    // The builder keeps references to the pushed numbers, so they must live until fromParams() has
    // converted them and are freed only here.
    OSSL_PARAM_BLD_free(builder);
    BN_free(modulus);
    BN_free(exponent);
    return key;
}

struct Curve {
    const char* jwkName;
    const char* opensslName;
    qsizetype coordinateBytes;
};

// Coordinates have a fixed width, the field size rounded up to whole bytes: 521 bits need 66
// bytes.
constexpr Curve kCurves[] = {
    {"P-256", "prime256v1", 32},
    {"P-384", "secp384r1", 48},
    {"P-521", "secp521r1", 66},
};

std::shared_ptr<EVP_PKEY> ecKey(const nlohmann::json& jwk, QString* curveName) {
    const QString crv = textMember(jwk, "crv");
    const Curve* curve = nullptr;
    for (const auto& candidate : kCurves) {
        if (crv == QLatin1String(candidate.jwkName)) {
            curve = &candidate;
        }
    }
    const auto x = member(jwk, "x");
    const auto y = member(jwk, "y");
    // A coordinate with its leading zeros stripped is refused as well, because the point built
    // below has no separator between x and y.
    if (!curve || !x || !y || x->size() != curve->coordinateBytes ||
        y->size() != curve->coordinateBytes) {
        return nullptr;
    }
    // The byte 0x04 marks an uncompressed point, so a P-256 key becomes 1 + 32 + 32 = 65 bytes.
    // The builder refers to this buffer, which therefore has to outlive fromParams().
    const QByteArray point = QByteArray(1, '\x04') + *x + *y;
    OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
    std::shared_ptr<EVP_PKEY> key;
    if (builder &&
        OSSL_PARAM_BLD_push_utf8_string(builder, OSSL_PKEY_PARAM_GROUP_NAME, curve->opensslName, 0) == 1 &&
        OSSL_PARAM_BLD_push_octet_string(builder, OSSL_PKEY_PARAM_PUB_KEY, point.constData(),
                                         static_cast<size_t>(point.size())) == 1) {
        // fromdata checks that the point lies on the curve.
        key = fromParams("EC", builder);
    }
    OSSL_PARAM_BLD_free(builder);
    *curveName = crv;
    return key;
}

// Ties the algorithm to the key type and, for EC, to a single curve: ES256 with a P-384 key does
// not fit. The RSA test looks only at the prefix, so the full name has to be checked elsewhere, as
// JsonWebSignature::verify() does.
bool algFitsKey(const QString& alg, const JsonWebKeySet::Key& key) {
    if (alg.startsWith(QLatin1String("RS")) || alg.startsWith(QLatin1String("PS"))) {
        return key.kty == QLatin1String("RSA");
    }
    if (key.kty != QLatin1String("EC")) {
        return false;
    }
    return (alg == QLatin1String("ES256") && key.curve == QLatin1String("P-256")) ||
           (alg == QLatin1String("ES384") && key.curve == QLatin1String("P-384")) ||
           (alg == QLatin1String("ES512") && key.curve == QLatin1String("P-521"));
}

} // namespace

std::optional<JsonWebKeySet> JsonWebKeySet::parse(const QByteArray& body) {
    // With exceptions switched off, malformed text yields a discarded value instead of a throw.
    const auto document = nlohmann::json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    const auto keys = document.find("keys");
    if (keys == document.end() || !keys->is_array()) {
        return std::nullopt;
    }
    JsonWebKeySet set;
    for (const auto& jwk : *keys) {
        if (!jwk.is_object()) {
            continue;
        }
        const QString use = textMember(jwk, "use");
        // A key that carries private members was published by mistake; do not use it.
        if ((!use.isEmpty() && use != QLatin1String("sig")) || jwk.contains("d")) {
            continue;
        }
        Key key;
        key.kid = textMember(jwk, "kid");
        key.kty = textMember(jwk, "kty");
        key.alg = textMember(jwk, "alg");
        if (key.kty == QLatin1String("RSA")) {
            key.key = rsaKey(jwk);
        } else if (key.kty == QLatin1String("EC")) {
            key.key = ecKey(jwk, &key.curve);
        }
        // Stays null for an unsupported kty and for a key that could not be built.
        if (key.key) {
            set._keys.append(std::move(key));
        }
    }
    return set;
}

QList<JsonWebKeySet::Key> JsonWebKeySet::candidates(const QString& alg,
                                                    const std::optional<QString>& kid) const {
    QList<Key> found;
    for (const auto& key : _keys) {
        // Without a kid every fitting key is a candidate. With one, a stored key that has no id
        // does not match unless the kid is itself empty.
        if (kid && key.kid != *kid) {
            continue;
        }
        // A key that names its own alg serves that one alone; an RSA key without it can serve both
        // RS256 and PS256.
        if ((!key.alg.isEmpty() && key.alg != alg) || !algFitsKey(alg, key)) {
            continue;
        }
        found.append(key);
    }
    return found;
}

} // namespace velmora
