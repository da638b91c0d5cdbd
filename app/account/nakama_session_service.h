#pragma once

#include "app/account/nakama_client.h"
#include "app/account/nakama_endpoint.h"
#include "app/account/nakama_guest_credential.h"
#include "app/account/nakama_session.h"
#include "app/account/secure_nakama_session_store.h"
#include "app/account/shared_attempt.h"
#include "app/account/storage_chain.h"

#include <QCoroTask>
#include <QSet>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>

namespace velmora {

// This device's session on the game server: restored from secure storage,
// refreshed before it expires, else a guest login; every new session is
// saved in strict order, sessions logged out on this device are refused, and
// a few direct account calls. Always owned by a shared pointer: running work
// keeps the service alive.
class NakamaSessionService : public std::enable_shared_from_this<NakamaSessionService> {
public:
    static inline const QString kClientName = QStringLiteral("velmora-platform-v1");
    static constexpr std::chrono::seconds kRefreshMargin{120};
    static constexpr int kMaxRevokedLineages = 256;

    // The server's deadlines; tests shorten them.
    struct Timeouts {
        std::chrono::milliseconds call{10000};
        std::chrono::milliseconds logout{5000};
        std::chrono::milliseconds storeRead{10000};
    };

    static std::shared_ptr<NakamaSessionService> create(const NakamaEndpoint& endpoint);
    static std::shared_ptr<NakamaSessionService> create(const NakamaEndpoint& endpoint,
                                                        Timeouts timeouts);

    // The current session unless it expires within two minutes; else one
    // shared attempt to restore, refresh or log a guest in.
    QCoro::Task<NakamaSession> ensureSession();
    QCoro::Task<NakamaSession> refreshSession(NakamaSession session);
    QCoro::Task<NakamaSession> commitSession(NakamaSession candidate);
    // A session for a one-use sign-in ticket; not saved, not current.
    QCoro::Task<NakamaSession> authenticateTicketDetached(QString ticket);
    // Never fails.
    QCoro::Task<void> logoutBestEffort(NakamaSession session);
    QCoro::Task<void> endSession();
    QCoro::Task<void> retireGuest();
    // Never fails: none for any failure.
    QCoro::Task<std::optional<QString>> readDisplayName(NakamaSession session);
    // Fails with NakamaAccountDeletionFailed.
    QCoro::Task<void> deleteAccount(NakamaSession session);
    QCoro::Task<nlohmann::ordered_json>
    callJsonRpc(QString id, NakamaSession session,
                std::optional<nlohmann::ordered_json> payload = std::nullopt);

    const std::optional<NakamaSession>& currentSession() const { return _current; }

    // Trimmed, control characters removed, at most 32 code points; none when empty.
    static std::optional<QString> safeDisplayName(const std::optional<QString>& name);
    static bool expiresWithin(const NakamaSession& session, std::chrono::seconds margin);

private:
    NakamaSessionService(const NakamaEndpoint& endpoint, Timeouts timeouts);

    QCoro::Task<NakamaSession> restoreRefreshOrAuthenticate();
    QCoro::Task<NakamaSession> authenticateGuest();
    QCoro::Task<NakamaSession> saveSession(NakamaSession session,
                                           std::optional<quint64> expectedRevision);
    // Forgets a stored guest session (and raises the revision), or keeps an
    // account session current and asks for a new sign-in.
    QCoro::Task<void> discardStored(NakamaSession stored, quint64& revision);
    void refuseRevokedSession(const NakamaSession& session) const;

    NakamaEndpoint _endpoint;
    Timeouts _timeouts;
    NakamaGuestCredential _guestCredential;
    SecureNakamaSessionStore _store;
    std::shared_ptr<NakamaClient> _client;
    std::optional<NakamaSession> _current;
    SharedAttempt<NakamaSession> _ensureAttempt;
    StorageChain _chain;
    quint64 _revision = 0;
    QSet<QString> _revokedLineageKeys;
    QSet<QString> _revokedUserKeys;
};

} // namespace velmora
