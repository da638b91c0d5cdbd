/*
 * Keeps the device on one bound game-server session, a guest's or a recoverable account's, and
 * moves it between the two. initialize runs startOnce, which makes the session service, binds the
 * session it gets and then builds the sign-in service around it; a later sign-in comes back
 * through bindSession. Sign-out and both deletions are operations handed to changeAccount and, on
 * success, end in returnToGuest. _bound is the session in use, while _pendingDeletion ties a
 * deletion request to one user id.
 */
#include "app/account/native_app_platform_runtime.h"

#include "app/account/account_test_servers.h"
#include "app/account/app_platform_rpc_error.h"
#include "app/account/bounded_oidc_http_client.h"
#include "app/account/nakama_account_deletion_failed.h"
#include "app/account/nakama_server_error.h"
#include "app/account/nakama_session_refresh_refused.h"
#include "app/account/native_account_exceptions.h"
#include "app/account/native_account_protocol.h"
#include "app/account/native_account_protocol_exception.h"
#include "app/account/http_nakama_ticket_client.h"
#include "app/account/nakama_session_reauthentication_required.h"
#include "app/account/nakama_sign_in_session.h"
#include "app/account/native_account_configuration_exception.h"
#include "app/account/native_account_service.h"
#include "app/account/system_browser_launcher.h"
#include "app/account/system_browser_oidc_authorization_client.h"
#include "app/platform/errors.h"

#include "app/platform/detached_task.h"

#include <QDebug>

namespace velmora {
namespace {

constexpr int kUnauthenticated = 16;

// Gives a void task a value so that it fits SharedTask<bool>. The true says only that the task
// ended: startOnce swallows its failures, so initialize gets true after a failed start as well.
QCoro::Task<bool> asFlag(QCoro::Task<void> task) {
    co_await std::move(task);
    co_return true;
}

// Rethrows the stored exception to test its type, as the next two helpers do. The pointer must
// hold an exception, because std::rethrow_exception on a null one is undefined.
bool isRefreshRefusal(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const NakamaSessionRefreshRefused&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool isUnauthenticated(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const NakamaServerError& error) {
        return error.code() == kUnauthenticated;
    } catch (...) {
        return false;
    }
}

bool isDeletionStatus401(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const NakamaAccountDeletionFailed& error) {
        return error.statusCode() == 401;
    } catch (...) {
        return false;
    }
}

} // namespace

NativeAppPlatformRuntime& NativeAppPlatformRuntime::instance() {
    AccountTestServers::applyTrust();
    static NativeAppPlatformRuntime runtime(
        [] { return NakamaEndpoint::fromEnvironment(); },
        [](const NakamaEndpoint& endpoint) { return NakamaSessionService::create(endpoint); });
    return runtime;
}

NativeAppPlatformRuntime::NativeAppPlatformRuntime(EndpointSource endpoint,
                                                   ServiceFactory makeService, SignInSeams seams)
    : _endpoint(std::move(endpoint)), _makeService(std::move(makeService)), _seams(std::move(seams)) {
    if (!_seams.config) {
        _seams.config = [] { return AppPlatformAccountConfig::fromEnvironment(); };
    }
    if (!_seams.http) {
        _seams.http = BoundedOidcHttpClient::factory();
    }
    if (!_seams.browser) {
        _seams.browser = [](QUrl address) { return openInSystemBrowser(std::move(address)); };
    }
}

std::optional<QString>
NativeAppPlatformRuntime::recoverableSubjectId(const NakamaSession& session) {
    if (session.vars().value(QStringLiteral("identity")) == QLatin1String("oidc")) {
        return session.userId();
    }
    return std::nullopt;
}

bool NativeAppPlatformRuntime::hasRecoverableAccount() const { return _signIn && _signIn->isRecoverable(); }

bool NativeAppPlatformRuntime::hasStoredAccount() const {
    return hasRecoverableAccount() || (_service && _service->currentSession() &&
                                       recoverableSubjectId(*_service->currentSession()).has_value());
}

// Stricter than hasStoredAccount: the binding must also be valid and belong to the current user.
// An account that is stored but not live can be signed out, while the deletions throw. _service
// needs no null check, since a binding is made from it.
bool NativeAppPlatformRuntime::hasLiveAccount() const {
    return hasRecoverableAccount() && _bound && !_bound->isInvalidated() && _service->currentSession() &&
           _bound->userId() == _service->currentSession()->userId();
}

void NativeAppPlatformRuntime::configureAccounts(std::optional<QString> recoverableSubject) {
    if (!_config) {
        return;
    }
    _oidc = std::make_shared<SystemBrowserOidcAuthorizationClient>(*_config, _seams.http, _seams.browser);
    _tickets = std::make_shared<HttpNakamaTicketClient>(*_config);
    NativeAccountService::Collaborators collaborators;
    collaborators.session = std::make_shared<NakamaSignInSession>(_service);
    // The closures hold shared pointers of their own, so an attempt still running on an earlier
    // service keeps its clients after _oidc and _tickets are replaced.
    collaborators.authorize = [oidc = _oidc] { return oidc->authorize(); };
    collaborators.exchangeTicket = [tickets = _tickets](QString token) { return tickets->exchange(std::move(token)); };
    // Captures this without owning it, so the runtime must outlive a running sign-in.
    collaborators.bind = [this](NakamaSession session, bool) -> QCoro::Task<void> {
        bindSession(session);
        co_return;
    };
    collaborators.dispose = [tickets = _tickets] { tickets->close(); };
    if (_signIn) {
        _signIn->dispose();
    }
    _signIn = NativeAccountService::create(std::move(collaborators));
    _signIn->setRecoverableSubject(std::move(recoverableSubject));
}

QCoro::Task<void> NativeAppPlatformRuntime::signIn(bool restart) {
    if (!_signIn) {
        throw NativeAccountConfigurationException(QStringLiteral("Sign-in is not available right now."));
    }
    std::shared_ptr<NativeAccountService> service = _signIn;
    (void)co_await service->signIn(restart);
}

QCoro::Task<void> NativeAppPlatformRuntime::changeAccount(std::function<QCoro::Task<void>()> operation) {
    if (_signIn) {
        std::shared_ptr<NativeAccountService> service = _signIn;
        co_await service->changeAccount(std::move(operation));
    } else {
        co_await operation();
    }
}

QCoro::Task<void> NativeAppPlatformRuntime::signOut() {
    std::function<QCoro::Task<void>()> operation = [this]() -> QCoro::Task<void> {
        // Checked when the operation's turn comes, not when signOut is called. A second sign-out
        // queued behind a first one that fell back to a guest therefore throws here.
        const std::shared_ptr<NakamaSessionService> service = requireStoredAccount();
        // Copied before returnToGuest ends the session, since the logout still needs it. That
        // logout is detached, so signing out does not wait for it.
        const std::optional<NakamaSession> previous = service->currentSession();
        co_await service->retireGuest();
        co_await returnToGuest();
        if (previous) {
            NakamaSession old = *previous;
            detach(service->logoutBestEffort(std::move(old)), "AppPlatform");
        }
    };
    co_await changeAccount(std::move(operation));
}

std::shared_ptr<NakamaSessionService> NativeAppPlatformRuntime::requireStoredAccount() const {
    if (!_service || !hasStoredAccount()) {
        throw NativeAccountConfigurationException(QStringLiteral("No account is signed in on this device."));
    }
    return _service;
}

std::shared_ptr<SubjectBoundNakamaSession> NativeAppPlatformRuntime::requireLiveBinding() const {
    if (!hasLiveAccount() || !_bound) {
        // A start that failed before configureAccounts can leave a stored account without a
        // sign-in service, which is reported as offline. With the service present, a missing or
        // invalid binding means the session ended.
        if (!_signIn) {
            throw NativeAccountOfflineException();
        }
        throw NativeAccountSessionEndedException();
    }
    return _bound;
}

// Holds its own pointer, so isInvalidated can still be read if the runtime dropped the binding
// during the wait. A refused refresh or an invalidated binding becomes
// NativeAccountSessionEndedException; other failures pass through unchanged.
QCoro::Task<NakamaSession>
NativeAppPlatformRuntime::resolveForChange(std::shared_ptr<SubjectBoundNakamaSession> bound) {
    std::exception_ptr failure;
    try {
        co_return co_await bound->resolve();
    } catch (...) {
        failure = std::current_exception();
    }
    if (isRefreshRefusal(failure) || bound->isInvalidated()) {
        throw NativeAccountSessionEndedException();
    }
    std::rethrow_exception(failure);
}

QCoro::Task<void> NativeAppPlatformRuntime::deletePlayerAccountOnly() {
    std::function<QCoro::Task<void>()> operation = [this]() -> QCoro::Task<void> {
        const std::shared_ptr<NakamaSessionService> service = requireStoredAccount();
        const std::shared_ptr<SubjectBoundNakamaSession> bound = requireLiveBinding();
        // Resolved before retireGuest, so an ended session stops the operation before that step.
        NakamaSession session = co_await resolveForChange(bound);
        co_await service->retireGuest();
        std::exception_ptr failure;
        try {
            co_await service->deleteAccount(std::move(session));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (isDeletionStatus401(failure)) {
                throw NativeAccountSessionEndedException();
            }
            std::rethrow_exception(failure);
        }
        co_await returnToGuest();
    };
    co_await changeAccount(std::move(operation));
}

// A live account gets the page with its request id, and a device without a stored account gets the
// page without one. A stored account that is not live gets no page, as there is no valid binding
// to tie a request to.
std::optional<QUrl> NativeAppPlatformRuntime::accountDeletionPage() {
    if (!_config) {
        return std::nullopt;
    }
    if (hasLiveAccount() && _bound) {
        // The id is kept while the same user is bound, so opening the page twice gives one
        // request, the one completeAccountDeletion later sends. Another user gets a new id.
        if (!_pendingDeletion || _pendingDeletion->subjectId != _bound->userId()) {
            _pendingDeletion = PendingAccountDeletion{_bound->userId(), newAccountDeletionRequest()};
        }
        return accountDeletionPageFor(_config->deletionPage(), _pendingDeletion->requestId);
    }
    if (!hasStoredAccount()) {
        return accountDeletionPageFor(_config->deletionPage());
    }
    return std::nullopt;
}

bool NativeAppPlatformRuntime::hasPendingAccountDeletion() const {
    return _pendingDeletion && _bound && hasLiveAccount() && _pendingDeletion->subjectId == _bound->userId();
}

QCoro::Task<void> NativeAppPlatformRuntime::completeAccountDeletion() {
    std::function<QCoro::Task<void>()> operation = [this]() -> QCoro::Task<void> {
        const std::shared_ptr<NakamaSessionService> service = requireStoredAccount();
        const std::shared_ptr<SubjectBoundNakamaSession> bound = requireLiveBinding();
        if (!_pendingDeletion || _pendingDeletion->subjectId != bound->userId()) {
            throw NativeAccountDeletionNotConfirmedException();
        }
        // Copied because accountDeletionPage can replace _pendingDeletion during the waits below.
        const PendingAccountDeletion pending = *_pendingDeletion;
        (void)co_await resolveForChange(bound);
        co_await service->retireGuest();
        nlohmann::ordered_json payload = nlohmann::ordered_json::object();
        payload["request"] = pending.requestId.toStdString();
        nlohmann::ordered_json reply;
        std::exception_ptr failure;
        try {
            reply = co_await bound->callJsonRpc(QStringLiteral("app_platform_complete_account_deletion"),
                                                std::move(payload));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // A refused refresh, an invalidated binding and an unauthenticated answer all mean the
            // session ended. They are tested before the classification, so they are not reported
            // as a refused deletion.
            if (isRefreshRefusal(failure) || bound->isInvalidated() || isUnauthenticated(failure)) {
                throw NativeAccountSessionEndedException();
            }
            const AppPlatformRpcFailure classified =
                classifyAppPlatformRpcError(AppPlatformRpcFamily::identity, failure);
            if (classified.outcome() == AppPlatformOutcomeClass::refused) {
                if (classified.cause() == QLatin1String("identity_rejected")) {
                    // The request stays pending here, so completion can be tried again with the
                    // same id.
                    throw NativeAccountDeletionNotConfirmedException();
                }
                if (classified.cause() == QLatin1String("identity_conflict")) {
                    // Dropping the request makes the next accountDeletionPage draw a new id. The
                    // comparison spares a request that replaced the sent one during the wait.
                    if (_pendingDeletion && _pendingDeletion->requestId == pending.requestId) {
                        _pendingDeletion.reset();
                    }
                    throw NativeAccountDeletionOtherAccountException();
                }
            }
            throw classified;
        }
        // An unconfirmed reply throws before returnToGuest, so the request stays pending and the
        // runtime does not end the session.
        if (!isAccountDeletionCompleted(reply)) {
            throw NativeAccountProtocolException(
                QStringLiteral("Nakama answered the account deletion with an unreadable response."));
        }
        co_await returnToGuest();
    };
    co_await changeAccount(std::move(operation));
}

// Drops the binding, the pending request and the remembered account before ending the session, so
// none of them outlives it. An exception from endSession reaches the caller. A failure to get a
// new guest does not, because the account is already gone from the device by then; the runtime is
// just left without a binding.
QCoro::Task<void> NativeAppPlatformRuntime::returnToGuest() {
    clearBoundRuntime();
    _pendingDeletion.reset();
    if (_signIn) {
        _signIn->forgetRecoverableAccount();
    }
    const std::shared_ptr<NakamaSessionService> service = _service;
    co_await service->endSession();
    bool failed = false;
    try {
        NakamaSession guest = co_await service->ensureSession();
        bindSession(guest);
    } catch (...) {
        failed = true;
    }
    if (failed) {
        clearBoundRuntime();
        qInfo().noquote() << "[AppPlatform] Guest session unavailable after sign-out.";
    }
}

QCoro::Task<void> NativeAppPlatformRuntime::initialize() {
    // Set only near the end of a good start, so after a failure or without an endpoint a later
    // call still goes on to _start. Callers arriving together share one run through it.
    if (_started) {
        co_return;
    }
    const SharedTask<bool> start = _start.joinOrStart([this] { return asFlag(startOnce()); });
    co_await start.result();
}

QCoro::Task<void> NativeAppPlatformRuntime::startOnce() {
    bool failed = false;
    try {
        std::optional<NakamaEndpoint> endpoint;
        try {
            endpoint = _endpoint();
            if (endpoint) {
                _service = _makeService(*endpoint);
                _config = _seams.config();
            }
        } catch (const FormatError& error) {
            // The messages are fixed texts that never carry a setting's value.
            qWarning().noquote() << "[AppPlatform] The account build configuration is invalid:"
                                 << error.what();
            throw;
        }
        // A missing endpoint is not logged as a failure. _service and _signIn stay unset, so
        // signIn then throws that sign-in is not available.
        if (!endpoint) {
            co_return;
        }
        const std::shared_ptr<NakamaSessionService> service = _service;
        bool reauthenticate = false;
        std::optional<NakamaSession> session;
        try {
            session = co_await service->ensureSession();
        } catch (const NakamaSessionReauthenticationRequired&) {
            // The start still goes on, without a binding, so that configureAccounts runs and the
            // user can sign in again.
            reauthenticate = true;
        }
        if (!reauthenticate) {
            bindSession(*session);
        }
        const auto& current = service->currentSession();
        // If the current session is recoverable account A's, A is remembered, and signing in again
        // from that session prepares no guest claim. A guest session passes no subject.
        configureAccounts(current ? recoverableSubjectId(*current) : std::nullopt);
        _started = true;
        qInfo().noquote() << (reauthenticate
                                  ? "[AppPlatform] The stored account needs a new sign-in."
                                  : "[AppPlatform] Native session ready.");
    } catch (...) {
        failed = true;
    }
    // _service and _config may already be set and are kept, so hasStoredAccount can still answer
    // true after a failed start.
    if (failed) {
        clearBoundRuntime();
        qInfo().noquote() << "[AppPlatform] Native session unavailable.";
    }
}

void NativeAppPlatformRuntime::bindSession(const NakamaSession& session) {
    clearBoundRuntime();
    // The callback must exist before the binding it refers to, so it looks through this box, which
    // is filled after create returns. The pointer inside is weak, so the binding does not keep
    // itself alive through its own callback.
    auto self = std::make_shared<std::weak_ptr<SubjectBoundNakamaSession>>();
    _bound = SubjectBoundNakamaSession::create(
        _service,
        [this, self] {
            // Only the binding that is still ours may clear the runtime.
            if (_bound && _bound == self->lock()) {
                clearBoundRuntime();
            }
        },
        session);
    *self = _bound;
}

void NativeAppPlatformRuntime::clearBoundRuntime() {
    // Without a binding nothing happens, so repeated calls are fine. dispose comes before reset
    // because an operation may hold its own pointer, and dropping this one would not end the
    // binding.
    if (_bound) {
        _bound->dispose();
        _bound.reset();
    }
}

} // namespace velmora
