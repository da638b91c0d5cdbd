#pragma once

#include "app/account/nakama_session.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace velmora {

// The session envelope in the platform's secure credential store, reached
// through the secure-storage channel. Store failures surface as
// NakamaSessionStorageException; an undecodable item is deleted and reads as none.
class SecureNakamaSessionStore {
public:
    // The channel's methods; each takes {"key"} and "write" also {"value"}.
    // "read" answers the stored text or null.
    static inline const QString kReadMethod = QStringLiteral("read");
    static inline const QString kWriteMethod = QStringLiteral("write");
    static inline const QString kDeleteMethod = QStringLiteral("delete");
    static inline const QString kSessionKey = QStringLiteral("velmora.nakama.session.v1");

    QCoro::Task<std::optional<NakamaSession>> read();
    // Encodes first: an invalid session raises the envelope's format error and
    // nothing is written.
    QCoro::Task<void> write(NakamaSession session);
    QCoro::Task<void> clear();
};

} // namespace velmora
