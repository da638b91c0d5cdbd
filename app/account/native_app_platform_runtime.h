#pragma once

#include "app/account/app_platform_account_config.h"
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

    static NativeAppPlatformRuntime& instance();

    // A runtime on other settings than the build's (tests).
    NativeAppPlatformRuntime(EndpointSource endpoint, ServiceFactory makeService);

    // Memoised: a started runtime completes at once, overlapping callers
    // share the start in flight.
    QCoro::Task<void> initialize();

    bool started() const { return _started; }
    bool hasStoredAccount() const;
    const std::shared_ptr<NakamaSessionService>& sessionService() const { return _service; }
    const std::shared_ptr<SubjectBoundNakamaSession>& boundSession() const { return _bound; }
    const std::optional<AppPlatformAccountConfig>& accountConfig() const { return _config; }

    // The session's user id when it is a signed-in ("oidc") session.
    static std::optional<QString> recoverableSubjectId(const NakamaSession& session);

private:
    QCoro::Task<void> startOnce();
    void bindSession(const NakamaSession& session);
    void clearBoundRuntime();

    EndpointSource _endpoint;
    ServiceFactory _makeService;
    bool _started = false;
    SharedAttempt<bool> _start;
    std::optional<AppPlatformAccountConfig> _config;
    std::shared_ptr<NakamaSessionService> _service;
    std::shared_ptr<SubjectBoundNakamaSession> _bound;
};

} // namespace velmora
