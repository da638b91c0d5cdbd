#pragma once

#include "app/account/nakama_session.h"

#include <QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace velmora {

// What a sign-in needs of the device's game-server session service.
class AccountSignInSession {
public:
    virtual ~AccountSignInSession() = default;

    // The device's session, or none when the stored account session needs a
    // new sign-in (so there is no guest to claim).
    virtual QCoro::Task<std::optional<NakamaSession>> ensureSessionForSignIn() = 0;
    virtual QCoro::Task<nlohmann::ordered_json> callJsonRpc(QString id, NakamaSession session,
                                                            std::optional<nlohmann::ordered_json> payload) = 0;
    // A session for a one-use ticket, neither stored nor current.
    virtual QCoro::Task<NakamaSession> authenticateTicketDetached(QString ticket) = 0;
    // Makes the candidate the device's current, stored session.
    virtual QCoro::Task<NakamaSession> commitSession(NakamaSession candidate) = 0;
    // Never fails.
    virtual QCoro::Task<void> logoutBestEffort(NakamaSession session) = 0;
    virtual std::optional<QString> currentUserId() const = 0;
};

} // namespace velmora
