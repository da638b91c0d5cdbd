/*
 * Builds signed JSON Web Tokens and public key descriptions with OpenSSL. A token's header and
 * payload are encoded and joined by a dot, those exact bytes are signed, and the signature is
 * appended. The algorithm named in the header picks the digest, the padding and the signature
 * layout, so header and key must fit together.
 */
#include "test_jws.h"

#include <QMessageAuthenticationCode>

#include <openssl/core_names.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

namespace velmora::testing {
namespace {

// Reads a key number as big-endian bytes, padded with leading zeros to pad when given, or in its
// shortest form otherwise. OpenSSL allocates the number because value starts as null, so it is
// freed here. An absent parameter gives an empty array.
QByteArray bignumParam(EVP_PKEY* key, const char* name, int pad = 0) {
    BIGNUM* value = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &value) != 1) {
        return {};
    }
    const int size = pad > 0 ? pad : BN_num_bytes(value);
    QByteArray bytes(size, '\0');
    BN_bn2binpad(value, reinterpret_cast<unsigned char*>(bytes.data()), size);
    BN_free(value);
    return bytes;
}

std::string text(const QByteArray& bytes) { return base64Url(bytes).toStdString(); }

} // namespace

std::shared_ptr<EVP_PKEY> generateRsaKey(int bits) {
    // The deleter releases the key through OpenSSL when the last owner goes away.
    return {EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits)), EVP_PKEY_free};
}

std::shared_ptr<EVP_PKEY> generateEcKey(const char* curve) {
    return {EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", curve), EVP_PKEY_free};
}

QByteArray base64Url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

nlohmann::json publicJwk(EVP_PKEY* key, const std::string& kid, const std::string& alg) {
    nlohmann::json jwk;
    if (EVP_PKEY_is_a(key, "RSA")) {
        jwk = {{"kty", "RSA"}, {"n", text(bignumParam(key, OSSL_PKEY_PARAM_RSA_N))},
               {"e", text(bignumParam(key, OSSL_PKEY_PARAM_RSA_E))}};
    } else {
        char group[32] = {};
        EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof(group), nullptr);
        const std::string name = group;
        // Coordinates have the fixed width of the curve's field, so a leading zero byte must be
        // kept. For P-521 that is 521 / 8 = 65.1, rounded up to 66 bytes; names other than the
        // first two also land there.
        const int size = name == "prime256v1" ? 32 : name == "secp384r1" ? 48 : 66;
        const char* crv = size == 32 ? "P-256" : size == 48 ? "P-384" : "P-521";
        jwk = {{"kty", "EC"}, {"crv", crv},
               {"x", text(bignumParam(key, OSSL_PKEY_PARAM_EC_PUB_X, size))},
               {"y", text(bignumParam(key, OSSL_PKEY_PARAM_EC_PUB_Y, size))}};
    }
    jwk["kid"] = kid;
    jwk["use"] = "sig";
    if (!alg.empty()) {
        jwk["alg"] = alg;
    }
    return jwk;
}

QString signCompact(const nlohmann::json& header, const nlohmann::json& payload, EVP_PKEY* key) {
    const QByteArray input = base64Url(QByteArray::fromStdString(header.dump())) + '.' +
                             base64Url(QByteArray::fromStdString(payload.dump()));
    const std::string alg = header.value("alg", "");
    const EVP_MD* md = alg.ends_with("256") ? EVP_sha256() : alg.ends_with("384") ? EVP_sha384() : EVP_sha512();
    QByteArray signature;
    if (alg.starts_with("RS") || alg.starts_with("PS") || alg.starts_with("ES")) {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_PKEY_CTX* keyContext = nullptr;
        // keyContext belongs to context and is freed with it. PSS options must be set on it after
        // this call and before signing; the salt is as long as the digest, 32 bytes for SHA-256.
        EVP_DigestSignInit(context, &keyContext, md, nullptr, key);
        if (alg.starts_with("PS")) {
            EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PSS_PADDING);
            EVP_PKEY_CTX_set_rsa_pss_saltlen(keyContext, RSA_PSS_SALTLEN_DIGEST);
        }
        size_t length = 0;
        // With no output buffer this only reports the largest possible size. The second call
        // writes the signature and its real length, which can be shorter for ECDSA, hence the
        // second resize.
        EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char*>(input.constData()),
                       static_cast<size_t>(input.size()));
        signature.resize(static_cast<qsizetype>(length));
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(input.constData()),
                       static_cast<size_t>(input.size()));
        signature.resize(static_cast<qsizetype>(length));
        EVP_MD_CTX_free(context);
        if (alg.starts_with("ES")) {
            // OpenSSL returns ECDSA signatures as DER of varying length, while a JWS needs r and s
            // side by side at fixed width, 64 bytes in total for ES256.
            const int half = alg == "ES256" ? 32 : alg == "ES384" ? 48 : 66;
            // d2i_ECDSA_SIG moves the pointer it is given, so a separate one is used.
            const auto* der = reinterpret_cast<const unsigned char*>(signature.constData());
            ECDSA_SIG* sig = d2i_ECDSA_SIG(nullptr, &der, signature.size());
            QByteArray raw(2 * half, '\0');
            BN_bn2binpad(ECDSA_SIG_get0_r(sig), reinterpret_cast<unsigned char*>(raw.data()), half);
            BN_bn2binpad(ECDSA_SIG_get0_s(sig), reinterpret_cast<unsigned char*>(raw.data()) + half, half);
            ECDSA_SIG_free(sig);
            signature = raw;
        }
    }
    // An algorithm outside the RS, PS and ES families skips signing and leaves the last part
    // empty.
    return QString::fromLatin1(input + '.' + base64Url(signature));
}

QString signHs256(const nlohmann::json& header, const nlohmann::json& payload, const QByteArray& secret) {
    const QByteArray input = base64Url(QByteArray::fromStdString(header.dump())) + '.' +
                             base64Url(QByteArray::fromStdString(payload.dump()));
    // The MAC covers the same encoded input as signCompact. Its 32 bytes become 43 characters.
    const QByteArray mac = QMessageAuthenticationCode::hash(input, secret, QCryptographicHash::Sha256);
    return QString::fromLatin1(input + '.' + base64Url(mac));
}

} // namespace velmora::testing
