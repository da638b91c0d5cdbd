#pragma once

#include "app/account/nakama_session.h"

#include <QString>

#include <optional>

namespace velmora {

// What a logged-out session is remembered by: its user and its token
// lineage (the "tid" both of its tokens carry), each as a SHA-256 hex digest.
struct RevocationIdentity {
    QString userKey;
    QString lineageKey;

    // None unless both tokens are readable, name the session's user and the
    // same lineage.
    static std::optional<RevocationIdentity> of(const NakamaSession& session);
    static QString userKeyOf(const QString& userId);
};

} // namespace velmora
