#pragma once

#include "app/account/loopback_http_request.h"

#include <QString>
#include <QUrl>

namespace velmora {

// What a GET of the loopback callback carried, checked against the attempt's
// redirect port and state.
struct LoopbackCallback {
    enum class Verdict { Valid, Refused, Invalid };

    Verdict verdict = Verdict::Invalid;
    QByteArray query; // the callback's query as sent, for a valid callback

    static constexpr qsizetype kMaxQueryBytes = 8192;
    static constexpr qsizetype kMaxCodeLength = 2048;

    // Valid: one Host of 127.0.0.1:<port>, no body, no fragment, a bounded
    // query whose parameters occur once each, are among code/state/iss/
    // session_state, carry this state and a code of 1..2048 characters.
    // Refused: the user declined (error=access_denied, right state, no code).
    static LoopbackCallback check(const LoopbackHttpRequest& request, int port,
                                  const QString& expectedState);
};

} // namespace velmora
