#pragma once

#include "app/account/app_platform_account_config.h"
#include "app/account/desktop_loopback_oidc_platform.h"
#include "app/account/oidc_http_client.h"
#include "app/account/nakama_endpoint.h"
#include "app/account/nakama_session_service.h"
#include "app/account/shared_attempt.h"
#include "app/account/subject_bound_nakama_session.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

// The one owner of the player-account state of the running app. Its start
// binds this device's game-server session (restored, refreshed or a fresh
// guest) and never fails outward: a failed start leaves the account offline
// until a later start succeeds.
class NativeAppPlatformRuntime {
public:
    using EndpointSource = std::function<std::optional<NakamaEndpoint>()>;
    using ServiceFactory =
        std::function<std::shared_ptr<NakamaSessionService>(const NakamaEndpoint&)>;

    // What sign-in is made of; the build's unless a test hands in its own.
    struct SignInSeams {
        std::function<std::optional<AppPlatformAccountConfig>()> config;
        OidcHttpClientFactory http;
        DesktopLoopbackOidcPlatform::BrowserLauncher browser;
    };

    static NativeAppPlatformRuntime& instance();

    // A runtime on other settings than the build's (tests).
    NativeAppPlatformRuntime(EndpointSource endpoint, ServiceFactory makeService, SignInSeams seams = {});

    // Memoised: a started runtime completes at once, overlapping callers
    // share the start in flight.
    QCoro::Task<void> initialize();

    bool started() const { return _started; }
    bool hasStoredAccount() const;
    bool hasRecoverableAccount() const;
    bool hasLiveAccount() const;
    bool isSignInAvailable() const { return _signIn != nullptr; }

    // A browser sign-in whose session becomes this device's; NativeAccount*
    // exceptions and the session layer's failures pass on.
    QCoro::Task<void> signIn(bool restart);
    // Back to a fresh guest (a new guest credential); the old session is logged out.
    QCoro::Task<void> signOut();
    // Deletes the player account on the game server, then back to a fresh guest.
    QCoro::Task<void> deletePlayerAccountOnly();
    // Confirms with the game server the identity-account deletion made on the
    // deletion page for the pending request, then back to a fresh guest.
    QCoro::Task<void> completeAccountDeletion();

    // The deletion page for this device's account (with a request id kept
    // until the return to guest), the bare page when no account is stored,
    // none when an account is stored but not live or nothing is configured.
    std::optional<QUrl> accountDeletionPage();
    bool hasPendingAccountDeletion() const;
    const std::shared_ptr<NakamaSessionService>& sessionService() const { return _service; }
    const std::shared_ptr<SubjectBoundNakamaSession>& boundSession() const { return _bound; }
    const std::optional<AppPlatformAccountConfig>& accountConfig() const { return _config; }

    // The session's user id when it is a signed-in ("oidc") session.
    static std::optional<QString> recoverableSubjectId(const NakamaSession& session);

private:
    // The identity-account deletion that the deletion page was opened for.
    struct PendingAccountDeletion {
        QString subjectId;
        QString requestId;
    };

    QCoro::Task<void> startOnce();
    std::shared_ptr<NakamaSessionService> requireStoredAccount() const;
    // The bound session of a live account, else the failure that says why not.
    std::shared_ptr<SubjectBoundNakamaSession> requireLiveBinding() const;
    QCoro::Task<NakamaSession> resolveForChange(std::shared_ptr<SubjectBoundNakamaSession> bound);
    void configureAccounts(std::optional<QString> recoverableSubject);
    QCoro::Task<void> changeAccount(std::function<QCoro::Task<void>()> operation);
    QCoro::Task<void> returnToGuest();
    void bindSession(const NakamaSession& session);
    void clearBoundRuntime();

    EndpointSource _endpoint;
    ServiceFactory _makeService;
    bool _started = false;
    SharedAttempt<bool> _start;
    std::optional<AppPlatformAccountConfig> _config;
    std::shared_ptr<NakamaSessionService> _service;
    std::shared_ptr<SubjectBoundNakamaSession> _bound;
    std::optional<PendingAccountDeletion> _pendingDeletion;
    SignInSeams _seams;
    std::shared_ptr<class NativeAccountService> _signIn;
    std::shared_ptr<class HttpNakamaTicketClient> _tickets;
    std::shared_ptr<class SystemBrowserOidcAuthorizationClient> _oidc;
};

} // namespace velmora
