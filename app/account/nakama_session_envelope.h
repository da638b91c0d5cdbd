#pragma once

#include "app/account/nakama_session.h"

#include <QString>

namespace velmora {

// The stored form of a session: a versioned JSON object with exactly
// contract_version, app_id, token and refresh_token, at most 48 KiB.
class NakamaSessionEnvelope {
public:
    static constexpr qsizetype kMinTokenLength = 16;
    static constexpr qsizetype kMaxTokenLength = 24576;
    static constexpr qsizetype kMaxEnvelopeBytes = 49152;

    // Both raise the format error "Invalid Nakama session envelope".
    static QString encode(const NakamaSession& session);
    static NakamaSession decode(const QString& text);

    static bool validToken(const QString& token);
};

} // namespace velmora
