#include "app/account/native_app_platform_runtime.h"

#include "app/account/nakama_session_reauthentication_required.h"
#include "app/platform/errors.h"

#include <QDebug>

namespace velmora {
namespace {

QCoro::Task<bool> asFlag(QCoro::Task<void> task) {
    co_await std::move(task);
    co_return true;
}

} // namespace

NativeAppPlatformRuntime& NativeAppPlatformRuntime::instance() {
    static NativeAppPlatformRuntime runtime(
        [] { return NakamaEndpoint::fromEnvironment(); },
        [](const NakamaEndpoint& endpoint) { return NakamaSessionService::create(endpoint); });
    return runtime;
}

NativeAppPlatformRuntime::NativeAppPlatformRuntime(EndpointSource endpoint,
                                                   ServiceFactory makeService)
    : _endpoint(std::move(endpoint)), _makeService(std::move(makeService)) {}

std::optional<QString>
NativeAppPlatformRuntime::recoverableSubjectId(const NakamaSession& session) {
    if (session.vars().value(QStringLiteral("identity")) == QLatin1String("oidc")) {
        return session.userId();
    }
    return std::nullopt;
}

bool NativeAppPlatformRuntime::hasStoredAccount() const {
    return _service && _service->currentSession() &&
           recoverableSubjectId(*_service->currentSession()).has_value();
}

QCoro::Task<void> NativeAppPlatformRuntime::initialize() {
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
                _config = AppPlatformAccountConfig::fromEnvironment();
            }
        } catch (const FormatError& error) {
            // The messages are fixed texts that never carry a setting's value.
            qWarning().noquote() << "[AppPlatform] The account build configuration is invalid:"
                                 << error.what();
            throw;
        }
        if (!endpoint) {
            co_return;
        }
        const std::shared_ptr<NakamaSessionService> service = _service;
        bool reauthenticate = false;
        std::optional<NakamaSession> session;
        try {
            session = co_await service->ensureSession();
        } catch (const NakamaSessionReauthenticationRequired&) {
            reauthenticate = true;
        }
        if (!reauthenticate) {
            bindSession(*session);
        }
        // Sign-in itself joins here once the sign-in service exists; the
        // recoverable subject is already known from the current session.
        _started = true;
        qInfo().noquote() << (reauthenticate
                                  ? "[AppPlatform] The stored account needs a new sign-in."
                                  : "[AppPlatform] Native session ready.");
    } catch (...) {
        failed = true;
    }
    if (failed) {
        clearBoundRuntime();
        qInfo().noquote() << "[AppPlatform] Native session unavailable.";
    }
}

void NativeAppPlatformRuntime::bindSession(const NakamaSession& session) {
    clearBoundRuntime();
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
    if (_bound) {
        _bound->dispose();
        _bound.reset();
    }
}

} // namespace velmora
