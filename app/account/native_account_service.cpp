/*
 * Carries a browser sign-in through to a bound session and lets account changes take turns with
 * it. signIn detaches run, which drives attemptSignIn, stores the result or exception in the
 * shared Attempt and then completes it for the callers in wait. An attempt may go on while its
 * number equals _counter, which requireNewest checks after waits. _committing marks the stretch
 * where a restart or a change can no longer displace the attempt, and _changeInProgress holds the
 * tail of the queue of changes.
 */
#include "app/account/native_account_service.h"

#include "app/account/native_account_exceptions.h"
#include "app/account/native_account_protocol.h"
#include "app/account/native_account_protocol_exception.h"
#include "app/platform/detached_task.h"

#include <QRegularExpression>
#include <QCoroTimer>

namespace velmora {
namespace {

constexpr int kClaimTries = 3;

// QCoro's own timer wait: awaiting QTimer::timeout as a signal binds a
// reference to its private tag, which a queued delivery passes as null.
QCoro::Task<void> sleepFor(std::chrono::milliseconds delay) {
    co_await QCoro::sleepFor(delay);
}

// The size test together with the four lookups refuses a reply with an extra or missing key. The
// version must be a JSON integer, so 1 passes while 1.0 and "1" do not.
bool isConfirmedRecoverable(const nlohmann::ordered_json& reply) {
    if (!reply.is_object() || reply.size() != 4) {
        return false;
    }
    const auto version = reply.find("contract_version");
    const auto app = reply.find("app_id");
    const auto kind = reply.find("account_kind");
    const auto recoverable = reply.find("recoverable");
    return version != reply.end() && version->is_number_integer() && version->get<long long>() == 1 &&
           app != reply.end() && app->is_string() && app->get<std::string>() == "velmora" &&
           kind != reply.end() && kind->is_string() && kind->get<std::string>() == "oidc" &&
           recoverable != reply.end() && recoverable->is_boolean() && recoverable->get<bool>();
}

} // namespace

std::shared_ptr<NativeAccountService> NativeAccountService::create(Collaborators collaborators) {
    return std::shared_ptr<NativeAccountService>(new NativeAccountService(std::move(collaborators)));
}

NativeAccountService::NativeAccountService(Collaborators collaborators) : _c(std::move(collaborators)) {
    if (!_c.idempotencyKey) {
        _c.idempotencyKey = [] { return newAccountDeletionRequest(); };
    }
    if (!_c.claimRetryDelay) {
        // With kClaimTries at 3 the waits are 150 ms and then 300 ms; no wait follows the third
        // try.
        _c.claimRetryDelay = [](int attempt) { return sleepFor(std::chrono::milliseconds(150 * attempt)); };
    }
}

bool NativeAccountService::isRecoverable() const {
    const auto current = _c.session->currentUserId();
    return _recoverableSubject && current && *_recoverableSubject == *current;
}

void NativeAccountService::forgetRecoverableAccount() {
    _recoverableSubject.reset();
    ++_counter;
}

void NativeAccountService::dispose() {
    if (_c.dispose) {
        _c.dispose();
    }
}

void NativeAccountService::requireNewest(int n) const {
    if (n != _counter) {
        throw NativeAccountSignInSupersededException();
    }
}

QCoro::Task<NakamaSession> NativeAccountService::signIn(bool restart) {
    if (_changeInProgress) {
        throw NativeAccountSignInSupersededException();
    }
    // Suppose attempt 3 is in flight. Without restart the caller shares it. With restart, attempt
    // 4 starts and 3 fails at its next requireNewest, unless _committing is already 3, in which
    // case the caller shares it too.
    if (_inFlight && (!restart || _committing == _inFlight->number)) {
        co_return co_await wait(_inFlight);
    }
    auto attempt = std::make_shared<Attempt>();
    attempt->number = ++_counter;
    _inFlight = attempt;
    std::shared_ptr<NativeAccountService> self = shared_from_this();
    detach(run(std::move(self), attempt), "AppPlatform");
    co_return co_await wait(attempt);
}

// Static, with both pointers taken by value, so the coroutine frame owns the service and the
// attempt until it ends.
QCoro::Task<void> NativeAccountService::run(std::shared_ptr<NativeAccountService> self,
                                            std::shared_ptr<Attempt> attempt) {
    try {
        attempt->result = co_await self->attemptSignIn(attempt->number);
    } catch (...) {
        attempt->error = std::current_exception();
    }
    // A restart or a change may have replaced or emptied this slot, so it is cleared only if it
    // still holds this attempt. Both fields are cleared before complete, so a resumed waiter does
    // not find a finished attempt in flight.
    if (self->_inFlight == attempt) {
        self->_inFlight.reset();
    }
    if (self->_committing == attempt->number) {
        self->_committing.reset();
    }
    attempt->done->complete();
}

QCoro::Task<NakamaSession> NativeAccountService::wait(std::shared_ptr<Attempt> attempt) {
    co_await attempt->done->wait();
    if (attempt->error) {
        std::rethrow_exception(attempt->error);
    }
    co_return *attempt->result;
}

QCoro::Task<NativeAccountService::Authorized> NativeAccountService::authorizePrepareAndExchange(int n) {
    const std::optional<QString> accessToken = co_await _c.authorize();
    requireNewest(n);
    if (!accessToken) {
        throw NativeAccountSignInCancelledException();
    }
    const std::optional<NakamaSession> guest = co_await _c.session->ensureSessionForSignIn();
    requireNewest(n);
    Authorized authorized;
    // An empty _recoverableSubject differs from any user id, so a claim is prepared then too. It
    // is skipped when the session already belongs to the remembered account.
    if (guest && guest->userId() != _recoverableSubject) {
        std::optional<nlohmann::ordered_json> empty = nlohmann::ordered_json::object();
        const auto reply = co_await _c.session->callJsonRpc(QStringLiteral("app_platform_prepare_guest_claim"),
                                                            *guest, std::move(empty));
        authorized.claim = parsePreparedGuestClaim(reply);
        requireNewest(n);
    }
    authorized.ticket = co_await _c.exchangeTicket(*accessToken);
    requireNewest(n);
    co_return authorized;
}

QCoro::Task<NakamaSession> NativeAccountService::attemptSignIn(int n) {
    (void)co_await _c.session->ensureSessionForSignIn();
    requireNewest(n);
    Authorized authorized = co_await authorizePrepareAndExchange(n);
    // No requireNewest follows here: commitCandidate opens with it, so an attempt superseded
    // during this wait still reaches the logout below.
    const NakamaSession candidate = co_await _c.session->authenticateTicketDetached(authorized.ticket);

    bool didClaimGuest = false;
    std::exception_ptr failure;
    try {
        co_await commitCandidate(n, candidate, authorized.claim, &didClaimGuest);
    } catch (...) {
        // C++ forbids co_await inside a catch handler, so the exception is kept and the logout
        // runs after the block.
        failure = std::current_exception();
    }
    if (failure) {
        // A candidate that never became the device's session must not stay logged in.
        co_await _c.session->logoutBestEffort(candidate);
        std::rethrow_exception(failure);
    }

    requireNewest(n);
    _recoverableSubject = candidate.userId();
    co_await _c.bind(candidate, didClaimGuest);
    requireNewest(n);
    co_return candidate;
}

QCoro::Task<void> NativeAccountService::commitCandidate(int n, NakamaSession candidate,
                                                        std::optional<PreparedGuestClaim> claim,
                                                        bool* didClaimGuest) {
    requireNewest(n);
    co_await verifyCandidate(candidate);
    requireNewest(n);
    // Set before the claim, so that neither a restart nor a change can displace the attempt
    // between claiming the guest and committing the session. run clears it, also after a failure.
    _committing = n;
    if (claim) {
        co_await claimGuest(candidate, *claim);
        *didClaimGuest = true;
    }
    requireNewest(n);
    co_await verifyCandidate(candidate);
    requireNewest(n);
    (void)co_await _c.session->commitSession(candidate);
}

QCoro::Task<void> NativeAccountService::verifyCandidate(NakamaSession candidate) {
    const auto reply =
        co_await _c.session->callJsonRpc(QStringLiteral("app_platform_account"), candidate, std::nullopt);
    if (!isConfirmedRecoverable(reply)) {
        throw NativeAccountProtocolException(
            QStringLiteral("The account session did not confirm a recoverable identity."));
    }
}

QCoro::Task<void> NativeAccountService::claimGuest(NakamaSession candidate, PreparedGuestClaim claim) {
    static const QRegularExpression kKeyPattern(QStringLiteral("^[A-Za-z0-9_.:-]{16,128}$"));
    // Drawn once, outside the loop, so all tries send the same key and a repeat after a lost reply
    // still names the same claim. The default key's 43 characters fit the 16 to 128 allowed.
    const QString key = _c.idempotencyKey();
    if (!kKeyPattern.match(key).hasMatch()) {
        throw NativeAccountProtocolException(QStringLiteral("Invalid guest claim idempotency key."));
    }
    const nlohmann::ordered_json payload = {{"claim_token", claim.claimToken.toStdString()},
                                            {"idempotency_key", key.toStdString()}};
    nlohmann::ordered_json reply;
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        try {
            reply = co_await _c.session->callJsonRpc(QStringLiteral("app_platform_claim_guest"), candidate, payload);
            break;
        } catch (...) {
            failure = std::current_exception();
        }
        // Failures of whatever kind are retried up to this limit. The reply is parsed after the
        // loop, so a malformed one is not asked for again.
        if (attempt >= kClaimTries) {
            std::rethrow_exception(failure);
        }
        co_await _c.claimRetryDelay(attempt);
    }
    (void)parseGuestClaimResult(reply);
}

QCoro::Task<void> NativeAccountService::changeAccount(std::function<QCoro::Task<void>()> operation) {
    std::shared_ptr<AccountCompletion> previous = _changeInProgress;
    auto mine = std::make_shared<AccountCompletion>();
    // Set before the first wait, so signIn is refused from now on and a later change queues behind
    // this one.
    _changeInProgress = mine;
    std::shared_ptr<Attempt> committing;
    if (_committing) {
        committing = _inFlight;
    } else {
        ++_counter;
        _inFlight.reset();
    }
    auto self = shared_from_this();
    std::exception_ptr failure;
    try {
        if (previous) {
            co_await previous->wait();
        }
        if (committing) {
            co_await committing->done->wait();
        }
        ++self->_counter;
        co_await operation();
    } catch (...) {
        failure = std::current_exception();
    }
    // A later change may have replaced the entry; clearing it then would let signIn in while that
    // change is still waiting.
    if (self->_changeInProgress == mine) {
        self->_changeInProgress.reset();
    }
    // Completed before the rethrow, so a failed change still lets the next one run.
    mine->complete();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace velmora
