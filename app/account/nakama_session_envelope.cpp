/*
 * Converts a session to a compact JSON text and back. Only the two tokens are written beside the
 * version and app id, so decoding derives the user id and the identity vars from the tokens again.
 * Both directions apply validToken and the same byte limit, and decoding checks size, then shape,
 * then values before it builds a session.
 */
#include "app/account/nakama_session_envelope.h"

#include "app/account/nakama_session_claims.h"
#include "app/platform/bounded_json.h"
#include "app/platform/errors.h"

#include <nlohmann/json.hpp>

namespace velmora {
namespace {

constexpr int kContractVersion = 1;
constexpr char kAppId[] = "velmora";
constexpr qsizetype kMaxUserIdLength = 128;

[[noreturn]] void invalidEnvelope() { throw FormatError("Invalid Nakama session envelope"); }

std::string tokenMember(const nlohmann::ordered_json& envelope, const char* key) {
    const auto& value = envelope.at(key);
    if (!value.is_string()) {
        invalidEnvelope();
    }
    return value.get<std::string>();
}

NakamaSession decodeChecked(const QByteArray& bytes) {
    // The limit counts UTF-8 bytes and is applied before parsing, so an oversized text costs no
    // parse.
    if (bytes.size() > NakamaSessionEnvelope::kMaxEnvelopeBytes) {
        invalidEnvelope();
    }
    const auto envelope =
        parseBoundedJson(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    // With the size fixed at four, finding the four names below also proves that there is no extra
    // member.
    if (!envelope.is_object() || envelope.size() != 4) {
        invalidEnvelope();
    }
    for (const char* key : {"contract_version", "app_id", "token", "refresh_token"}) {
        if (!envelope.contains(key)) {
            invalidEnvelope();
        }
    }
    const auto& version = envelope.at("contract_version");
    const auto& appId = envelope.at("app_id");
    // The integer test comes first because get would convert a fraction: 1.0 is a float to the
    // parser and is refused.
    if (!version.is_number_integer() || version.get<std::int64_t>() != kContractVersion ||
        !appId.is_string() || appId.get<std::string>() != kAppId) {
        invalidEnvelope();
    }
    const QString token = QString::fromStdString(tokenMember(envelope, "token"));
    const QString refreshToken = QString::fromStdString(tokenMember(envelope, "refresh_token"));
    if (!NakamaSessionEnvelope::validToken(token) ||
        !NakamaSessionEnvelope::validToken(refreshToken)) {
        invalidEnvelope();
    }
    const std::optional<NakamaSession> session = NakamaSession::restore(token, refreshToken);
    if (!session || session->userId().isEmpty() || session->userId().size() > kMaxUserIdLength) {
        invalidEnvelope();
    }
    return NakamaSessionClaims::restoreIdentityVars(*session);
}

} // namespace

bool NakamaSessionEnvelope::validToken(const QString& token) {
    if (token.size() < kMinTokenLength || token.size() > kMaxTokenLength) {
        return false;
    }
    return std::none_of(token.begin(), token.end(), [](QChar c) { return c.isSpace(); });
}

QString NakamaSessionEnvelope::encode(const NakamaSession& session) {
    if (!validToken(session.token()) || session.refreshToken().isEmpty() ||
        !validToken(session.refreshToken())) {
        invalidEnvelope();
    }
    std::string text;
    try {
        nlohmann::ordered_json envelope;
        envelope["contract_version"] = kContractVersion;
        envelope["app_id"] = kAppId;
        envelope["token"] = session.token().toStdString();
        envelope["refresh_token"] = session.refreshToken().toStdString();
        text = envelope.dump();
    } catch (const nlohmann::json::exception&) {
        invalidEnvelope();
    }
    // The token limits alone do not keep the text in bounds: two tokens of 24576 characters
    // already fill all 49152 bytes, before any JSON names and quotes.
    if (static_cast<qsizetype>(text.size()) > kMaxEnvelopeBytes) {
        invalidEnvelope();
    }
    return QString::fromStdString(text);
}

NakamaSession NakamaSessionEnvelope::decode(const QString& text) {
    try {
        // Both handlers are empty on purpose: control then falls through to the one fixed error
        // below. Exceptions of other types pass to the caller unchanged.
        return decodeChecked(text.toUtf8());
    } catch (const FormatError&) {
    } catch (const nlohmann::json::exception&) {
    }
    invalidEnvelope();
}

} // namespace velmora
