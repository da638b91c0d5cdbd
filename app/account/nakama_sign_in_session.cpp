/*
 * Passes the sign-in service's calls on to the shared session service. The one result it changes
 * is that of ensureSessionForSignIn, where an account that must sign in again becomes an empty
 * answer instead of an error.
 */
#include "app/account/nakama_sign_in_session.h"

#include "app/account/nakama_session_reauthentication_required.h"

namespace velmora {

QCoro::Task<std::optional<NakamaSession>> NakamaSignInSession::ensureSessionForSignIn() {
    // The copy lives in the coroutine frame and keeps the service alive across the wait. After it
    // no member is touched, so this object may be destroyed while the call is pending.
    std::shared_ptr<NakamaSessionService> service = _service;
    try {
        NakamaSession session = co_await service->ensureSession();
        co_return session;
    } catch (const NakamaSessionReauthenticationRequired&) {
        // The stored account must sign in again: there is no guest to claim.
    }
    co_return std::nullopt;
}

QCoro::Task<nlohmann::ordered_json> NakamaSignInSession::callJsonRpc(QString id, NakamaSession session,
                                                                     std::optional<nlohmann::ordered_json> payload) {
    std::shared_ptr<NakamaSessionService> service = _service;
    co_return co_await service->callJsonRpc(std::move(id), std::move(session), std::move(payload));
}

QCoro::Task<NakamaSession> NakamaSignInSession::authenticateTicketDetached(QString ticket) {
    std::shared_ptr<NakamaSessionService> service = _service;
    co_return co_await service->authenticateTicketDetached(std::move(ticket));
}

QCoro::Task<NakamaSession> NakamaSignInSession::commitSession(NakamaSession candidate) {
    std::shared_ptr<NakamaSessionService> service = _service;
    co_return co_await service->commitSession(std::move(candidate));
}

QCoro::Task<void> NakamaSignInSession::logoutBestEffort(NakamaSession session) {
    std::shared_ptr<NakamaSessionService> service = _service;
    co_await service->logoutBestEffort(std::move(session));
}

std::optional<QString> NakamaSignInSession::currentUserId() const {
    // Looks only at the session in memory, so the answer is none until one was restored or saved,
    // even if the store holds one.
    const auto& current = _service->currentSession();
    return current ? std::optional<QString>(current->userId()) : std::nullopt;
}

} // namespace velmora
