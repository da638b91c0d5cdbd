/*
 * Adapts the shared session service to the interface that sign-in works with, so that sign-in
 * depends on a narrow set of calls. It keeps no session state of its own.
 */
#pragma once

#include "app/account/account_sign_in_session.h"
#include "app/account/nakama_session_service.h"

#include <memory>

namespace velmora {

// The game-server session service as the sign-in service sees it.
class NakamaSignInSession : public AccountSignInSession {
public:
    explicit NakamaSignInSession(std::shared_ptr<NakamaSessionService> service) : _service(std::move(service)) {}

    QCoro::Task<std::optional<NakamaSession>> ensureSessionForSignIn() override;
    QCoro::Task<nlohmann::ordered_json> callJsonRpc(QString id, NakamaSession session,
                                                    std::optional<nlohmann::ordered_json> payload) override;
    QCoro::Task<NakamaSession> authenticateTicketDetached(QString ticket) override;
    QCoro::Task<NakamaSession> commitSession(NakamaSession candidate) override;
    QCoro::Task<void> logoutBestEffort(NakamaSession session) override;
    std::optional<QString> currentUserId() const override;

private:
    // Must not be null, as every method uses it unchecked. It is shared so that a running call can
    // hold its own reference.
    std::shared_ptr<NakamaSessionService> _service;
};

} // namespace velmora
