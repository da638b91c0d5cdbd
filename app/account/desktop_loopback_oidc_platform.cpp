/*
 * Runs a browser sign-in as one coroutine. It checks the request, replaces the attempt in
 * progress, binds the loopback listener, starts the browser in a detached task and waits for the
 * attempt's result. The listener is bound before the browser opens, so the redirect has somewhere
 * to arrive. _current holds the newest attempt and is what cancel() acts on, while the waiting
 * coroutine keeps its own reference to the attempt it started.
 */
#include "app/account/desktop_loopback_oidc_platform.h"

#include "app/account/desktop_oidc_callback_exception.h"
#include "app/account/desktop_oidc_sign_in_cancelled.h"
#include "app/account/loopback_attempt.h"
#include "app/account/oidc_authorization_request.h"
#include "app/platform/detached_task.h"

#include <QPointer>

namespace velmora {
namespace {

// The attempt may be the sender of the signal that resumes its last owner.
std::shared_ptr<LoopbackAttempt> makeAttempt(const QUrl& redirect, const QString& state,
                                             std::chrono::milliseconds lifetime) {
    // With a plain delete, the object could be destroyed while its own signal is still being
    // emitted; deleteLater() postpones that to the event loop.
    return std::shared_ptr<LoopbackAttempt>(new LoopbackAttempt(redirect, state, lifetime),
                                            [](LoopbackAttempt* attempt) { attempt->deleteLater(); });
}

// Runs detached from the sign-in, so it takes its arguments by value and watches the attempt
// through a QPointer, which becomes null if the attempt is deleted before the browser answers.
QCoro::Task<void> openBrowser(DesktopLoopbackOidcPlatform::BrowserLauncher launcher, QUrl address,
                              QPointer<LoopbackAttempt> attempt) {
    bool opened = false;
    try {
        opened = co_await launcher(std::move(address));
    } catch (...) {
        // A launcher that throws counts as a browser that did not open.
        opened = false;
    }
    if (attempt) {
        attempt->browserAnswered(opened);
    }
}

} // namespace

DesktopLoopbackOidcPlatform::DesktopLoopbackOidcPlatform(BrowserLauncher launcher,
                                                         std::chrono::milliseconds attemptLifetime,
                                                         std::chrono::milliseconds browserLimit)
    : _launcher(std::move(launcher)), _attemptLifetime(attemptLifetime), _browserLimit(browserLimit) {}

DesktopLoopbackOidcPlatform::~DesktopLoopbackOidcPlatform() { cancel(); }

bool DesktopLoopbackOidcPlatform::isDesktopLoopbackRedirect(const QUrl& address) {
    const int port = address.port();
    return address.isValid() && address.scheme() == QLatin1String("http") &&
           address.host() == QLatin1String("127.0.0.1") && port >= 1024 && port <= 65535 &&
           address.path() == QLatin1String("/callback") && address.userInfo().isEmpty() &&
           !address.hasQuery() && !address.hasFragment();
}

void DesktopLoopbackOidcPlatform::cancel() {
    // _current is emptied before stop(), so code that stop() resumes does not find the old attempt
    // there.
    if (auto attempt = std::exchange(_current, nullptr)) {
        attempt->stop(std::make_exception_ptr(DesktopOidcSignInCancelled()));
    }
}

QCoro::Task<QUrl> DesktopLoopbackOidcPlatform::getAuthorizationResponse(
    QUrl authorizationEndpoint, OidcAuthorizationRequest request) {
    if (!authorizationEndpoint.isValid() || authorizationEndpoint.isEmpty() || request.state().isEmpty()) {
        throw DesktopOidcCallbackException(
            QStringLiteral("The identity provider did not prepare a desktop sign-in."));
    }
    if (!isDesktopLoopbackRedirect(request.redirectUri())) {
        throw DesktopOidcCallbackException(
            QStringLiteral("Desktop sign-in redirect is not the enrolled loopback callback."));
    }
    // Comes after the checks, so a rejected request leaves a running attempt alone.
    cancel();
    auto attempt = makeAttempt(request.redirectUri(), request.state(), _attemptLifetime);
    _current = attempt;
    // Runs on success and on failure. _current is cleared only if it still holds this attempt,
    // because a newer sign-in may have replaced it during the wait.
    const auto forget = [this, &attempt] {
        attempt->stop(std::make_exception_ptr(DesktopOidcSignInCancelled()));
        if (_current == attempt) {
            _current = nullptr;
        }
    };
    try {
        attempt->bind();
        // If bind() has already stopped the attempt, no browser is opened and result() below
        // delivers the outcome.
        if (!attempt->isStopped()) {
            // Precedes the launch because a launcher that finishes at once can report its answer
            // before detach() returns.
            attempt->expectBrowser(_browserLimit);
            // Named locals: GCC 12 mishandles temporaries handed to a coroutine from a coroutine.
            QUrl address = request.authorizationUrl(authorizationEndpoint);
            QPointer<LoopbackAttempt> watched(attempt.get());
            detach(openBrowser(_launcher, std::move(address), std::move(watched)), "AppPlatform");
        }
        QUrl response = co_await attempt->result();
        forget();
        co_return response;
    } catch (...) {
        forget();
        throw;
    }
}

} // namespace velmora
