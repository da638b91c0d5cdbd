#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace velmora::testing {

// Keys and compact JWS made with OpenSSL at test time.
std::shared_ptr<EVP_PKEY> generateRsaKey(int bits = 2048);
std::shared_ptr<EVP_PKEY> generateEcKey(const char* curve = "P-256");

// The public half as a JWK ({"kty","kid","use":"sig",...}); `alg` is added when given.
nlohmann::json publicJwk(EVP_PKEY* key, const std::string& kid, const std::string& alg = {});

QByteArray base64Url(const QByteArray& bytes);

// header.payload.signature with the header's "alg" (RS*, PS*, ES*); an
// unsupported alg leaves the signature empty.
QString signCompact(const nlohmann::json& header, const nlohmann::json& payload, EVP_PKEY* key);

// HMAC-SHA256 signature with `secret` (a confused client would accept it).
QString signHs256(const nlohmann::json& header, const nlohmann::json& payload, const QByteArray& secret);

} // namespace velmora::testing
