#pragma once

#include "app/account/oidc_authorization_request.h"

#include <QCoroTask>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace velmora {

class LoopbackAttempt;

// The desktop way back from the browser: for each sign-in attempt a one-shot
// HTTP server on 127.0.0.1 at the enrolled redirect's port. A newer attempt
// cancels the older one.
class DesktopLoopbackOidcPlatform {
public:
    // Opens an address in the external browser and answers whether it did.
    using BrowserLauncher = std::function<QCoro::Task<bool>(QUrl)>;

    explicit DesktopLoopbackOidcPlatform(BrowserLauncher launcher,
                                         std::chrono::milliseconds attemptLifetime = std::chrono::seconds(600),
                                         std::chrono::milliseconds browserLimit = std::chrono::seconds(10));
    ~DesktopLoopbackOidcPlatform();
    DesktopLoopbackOidcPlatform(const DesktopLoopbackOidcPlatform&) = delete;
    DesktopLoopbackOidcPlatform& operator=(const DesktopLoopbackOidcPlatform&) = delete;

    // Opens the authorization address in the browser and returns the redirect
    // carrying the callback's query. Fails with DesktopOidcCallbackException
    // or DesktopOidcSignInCancelled.
    QCoro::Task<QUrl> getAuthorizationResponse(QUrl authorizationEndpoint,
                                               OidcAuthorizationRequest request);

    // Ends the current attempt, if any, as cancelled.
    void cancel();

    // http://127.0.0.1:<1024..65535>/callback, nothing more.
    static bool isDesktopLoopbackRedirect(const QUrl& address);

private:
    BrowserLauncher _launcher;
    std::chrono::milliseconds _attemptLifetime;
    std::chrono::milliseconds _browserLimit;
    std::shared_ptr<LoopbackAttempt> _current;
};

} // namespace velmora
