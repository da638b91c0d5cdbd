/*
 * Verifies a compact JSON Web Signature and returns its claims. verify() splits and decodes the
 * token, takes the algorithm and key id from the header, and asks the key set for candidates. Each
 * candidate is tried until one verifies the signature, and the payload is parsed only after that.
 * The header chooses just within the fixed algorithm list and the keys that fit the choice. Every
 * failure gives none.
 */
#include "app/account/json_web_signature.h"

#include "app/account/jwt_payload.h"

#include <QStringList>

#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>

namespace velmora {
namespace {

// Segments of a compact serialisation are unpadded base64url.
std::optional<QByteArray> segment(const QString& part) {
    const QByteArray bytes = part.toLatin1();
    if (bytes.isEmpty() || bytes.size() != part.size() || bytes.contains('=')) {
        return std::nullopt;
    }
    try {
        return decodeBase64Url(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Anything not ending in 256 or 384 gets SHA-512, so this relies on verify() having checked the
// name against the allowed list.
const EVP_MD* digestFor(const QString& alg) {
    if (alg.endsWith(QLatin1String("256"))) {
        return EVP_sha256();
    }
    if (alg.endsWith(QLatin1String("384"))) {
        return EVP_sha384();
    }
    return EVP_sha512();
}

// JWS carries ECDSA signatures as R || S of the curve's size; OpenSSL wants DER.
std::optional<QByteArray> ecdsaDer(const QByteArray& raw, const QString& alg) {
    // The raw length must match exactly: 64 bytes for ES256, 96 for ES384 and 132 for ES512.
    const qsizetype half = alg == QLatin1String("ES256") ? 32 : alg == QLatin1String("ES384") ? 48 : 66;
    if (raw.size() != 2 * half) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.constData());
    std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> sig(ECDSA_SIG_new(), ECDSA_SIG_free);
    BIGNUM* r = BN_bin2bn(bytes, static_cast<int>(half), nullptr);
    BIGNUM* s = BN_bin2bn(bytes + half, static_cast<int>(half), nullptr);
    // On success ECDSA_SIG_set0 takes ownership of r and s, so they are freed by hand only when
    // this condition fails; BN_free accepts null.
    if (!sig || !r || !s || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
        BN_free(r);
        BN_free(s);
        return std::nullopt;
    }
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_ECDSA_SIG allocates the buffer itself, so the bytes are copied out
    // and the buffer released with OPENSSL_free.
    const int length = i2d_ECDSA_SIG(sig.get(), &der);
    if (length <= 0) {
        return std::nullopt;
    }
    QByteArray result(reinterpret_cast<const char*>(der), length);
    OPENSSL_free(der);
    return result;
}

bool verifyWith(EVP_PKEY* key, const QString& alg, const QByteArray& signingInput,
                const QByteArray& signature) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Belongs to the digest context and is released with it, so it must not be freed separately.
    EVP_PKEY_CTX* keyContext = nullptr;
    if (!context || EVP_DigestVerifyInit(context.get(), &keyContext, digestFor(alg), nullptr, key) != 1) {
        return false;
    }
    // RSA keys default to PKCS #1 v1.5 padding, which is right for RS algorithms; PS needs PSS set
    // after the init call. The salt must be as long as the digest, 32 bytes for PS256.
    if (alg.startsWith(QLatin1String("PS")) &&
        (EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PSS_PADDING) != 1 ||
         EVP_PKEY_CTX_set_rsa_pss_saltlen(keyContext, RSA_PSS_SALTLEN_DIGEST) != 1)) {
        return false;
    }
    // Only 1 means a valid signature. A mismatch gives 0 and an error may be negative, so testing
    // for non-zero would accept errors.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(signingInput.constData()),
                            static_cast<size_t>(signingInput.size())) == 1;
}

} // namespace

const QStringList& JsonWebSignature::allowedAlgorithms() {
    // Neither "none" nor the HMAC algorithms are listed, so an unsigned token or one signed with a
    // shared secret stops at this list.
    static const QStringList algorithms{
        QStringLiteral("RS256"), QStringLiteral("RS384"), QStringLiteral("RS512"),
        QStringLiteral("PS256"), QStringLiteral("PS384"), QStringLiteral("PS512"),
        QStringLiteral("ES256"), QStringLiteral("ES384"), QStringLiteral("ES512"),
    };
    return algorithms;
}

std::optional<nlohmann::ordered_json> JsonWebSignature::verify(const QString& token,
                                                               const JsonWebKeySet& keys) {
    const QStringList parts = token.split(QLatin1Char('.'));
    // split() keeps empty parts, so "a..c" also counts as three and is refused when its empty
    // middle segment is decoded.
    if (parts.size() != 3) {
        return std::nullopt;
    }
    const auto header = segment(parts.at(0));
    const auto payload = segment(parts.at(1));
    const auto signature = segment(parts.at(2));
    if (!header || !payload || !signature) {
        return std::nullopt;
    }
    const auto headerJson = nlohmann::json::parse(header->constBegin(), header->constEnd(), nullptr, false);
    // "crit" lists extensions a verifier must understand. None are handled here, so its mere
    // presence refuses the token.
    if (headerJson.is_discarded() || !headerJson.is_object() || headerJson.contains("crit")) {
        return std::nullopt;
    }
    const auto algField = headerJson.find("alg");
    if (algField == headerJson.end() || !algField->is_string()) {
        return std::nullopt;
    }
    const QString alg = QString::fromStdString(algField->get<std::string>());
    if (!allowedAlgorithms().contains(alg)) {
        return std::nullopt;
    }
    // A missing kid leaves the search open to every fitting key, whereas a kid that is not a
    // string refuses the token.
    std::optional<QString> kid;
    const auto kidField = headerJson.find("kid");
    if (kidField != headerJson.end()) {
        if (!kidField->is_string()) {
            return std::nullopt;
        }
        kid = QString::fromStdString(kidField->get<std::string>());
    }
    QByteArray signatureBytes = *signature;
    if (alg.startsWith(QLatin1String("ES"))) {
        const auto der = ecdsaDer(*signature, alg);
        if (!der) {
            return std::nullopt;
        }
        signatureBytes = *der;
    }
    // The signature covers the encoded text as received, so the original segments are joined again
    // rather than re-encoded from the decoded JSON.
    const QByteArray signingInput = parts.at(0).toLatin1() + '.' + parts.at(1).toLatin1();
    for (const auto& key : keys.candidates(alg, kid)) {
        if (verifyWith(key.key.get(), alg, signingInput, signatureBytes)) {
            auto claims = nlohmann::ordered_json::parse(payload->constBegin(), payload->constEnd(), nullptr, false);
            // Once a signature has verified, a payload that is not a JSON object ends the search,
            // since another key would not change the payload.
            if (claims.is_discarded() || !claims.is_object()) {
                return std::nullopt;
            }
            return claims;
        }
    }
    return std::nullopt;
}

} // namespace velmora
