#pragma once

#include "app/account/account_completion.h"
#include "app/account/account_sign_in_session.h"
#include "app/account/nakama_session.h"
#include "app/account/prepared_guest_claim.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

// Turns a browser sign-in into a committed game-server session of a
// recoverable account: guest session, browser sign-in, guest-claim
// preparation, ticket exchange, a detached candidate session confirmed by the
// server, the guest's progress claimed, confirmed again, committed and bound.
// Attempts are numbered and only the newest may go on after a wait; account
// changes queue behind each other and never run across a committing sign-in.
// Always owned by a shared pointer: running attempts keep it alive.
class NativeAccountService : public std::enable_shared_from_this<NativeAccountService> {
public:
    struct Collaborators {
        std::shared_ptr<AccountSignInSession> session;
        // The browser sign-in: the provider's access token, none when cancelled.
        std::function<QCoro::Task<std::optional<QString>>()> authorize;
        // The access token for a one-use game-server ticket.
        std::function<QCoro::Task<QString>(QString)> exchangeTicket;
        // Binds a committed session in the account runtime.
        std::function<QCoro::Task<void>(NakamaSession, bool didClaimGuest)> bind;
        // 32 secure random bytes as unpadded base64url unless replaced.
        std::function<QString()> idempotencyKey;
        // 150 ms times the attempt number unless replaced.
        std::function<QCoro::Task<void>(int)> claimRetryDelay;
        std::function<void()> dispose;
    };

    static std::shared_ptr<NativeAccountService> create(Collaborators collaborators);

    // Joins the sign-in in flight (also on restart once it commits) or starts
    // a new attempt that supersedes it.
    QCoro::Task<NakamaSession> signIn(bool restart);

    // Runs `operation` after earlier changes and after a committing sign-in,
    // superseding any other sign-in.
    QCoro::Task<void> changeAccount(std::function<QCoro::Task<void>()> operation);

    void forgetRecoverableAccount();
    void setRecoverableSubject(std::optional<QString> subject) { _recoverableSubject = std::move(subject); }
    const std::optional<QString>& recoverableSubject() const { return _recoverableSubject; }
    bool isRecoverable() const;
    void dispose();

private:
    struct Attempt {
        int number = 0;
        std::shared_ptr<AccountCompletion> done = std::make_shared<AccountCompletion>();
        std::optional<NakamaSession> result;
        std::exception_ptr error;
    };
    struct Authorized {
        std::optional<PreparedGuestClaim> claim;
        QString ticket;
    };

    explicit NativeAccountService(Collaborators collaborators);

    static QCoro::Task<void> run(std::shared_ptr<NativeAccountService> self, std::shared_ptr<Attempt> attempt);
    static QCoro::Task<NakamaSession> wait(std::shared_ptr<Attempt> attempt);
    QCoro::Task<NakamaSession> attemptSignIn(int n);
    QCoro::Task<Authorized> authorizePrepareAndExchange(int n);
    QCoro::Task<void> commitCandidate(int n, NakamaSession candidate, std::optional<PreparedGuestClaim> claim,
                                      bool* didClaimGuest);
    QCoro::Task<void> verifyCandidate(NakamaSession candidate);
    QCoro::Task<void> claimGuest(NakamaSession candidate, PreparedGuestClaim claim);
    void requireNewest(int n) const;

    Collaborators _c;
    std::optional<QString> _recoverableSubject;
    std::shared_ptr<Attempt> _inFlight;
    int _counter = 0;
    std::optional<int> _committing;
    std::shared_ptr<AccountCompletion> _changeInProgress;
};

} // namespace velmora
