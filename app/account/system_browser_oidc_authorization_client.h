#pragma once

#include "app/account/app_platform_account_config.h"
#include "app/account/desktop_loopback_oidc_platform.h"
#include "app/account/oidc_http_client.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

// One OpenID Connect sign-in of the player per `authorize`: discovery checked
// against the configured issuer, the authorization-code flow with PKCE in the
// system browser, the code exchange, and the ID token verified against the
// provider's keys fetched in the same attempt. Nothing of an attempt is kept.
class SystemBrowserOidcAuthorizationClient {
public:
    static constexpr qsizetype kMaxResponseBytes = 65536;
    static constexpr std::chrono::milliseconds kRequestDeadline{8000};
    static constexpr qsizetype kMaxAccessTokenLength = 16384;

    using Clock = std::function<double()>; // seconds since the epoch

    // A loopback redirect gets its own loopback platform with `launcher`.
    SystemBrowserOidcAuthorizationClient(AppPlatformAccountConfig config, OidcHttpClientFactory http,
                                         DesktopLoopbackOidcPlatform::BrowserLauncher launcher,
                                         Clock clock = {});
    ~SystemBrowserOidcAuthorizationClient();

    // The provider's access token, or none when the user cancelled (in the
    // browser, or by a newer attempt). Fails with
    // NativeAccountConfigurationException, NativeAccountProtocolException,
    // DesktopOidcCallbackException or the HTTP client's failures.
    QCoro::Task<std::optional<QString>> authorize();

    DesktopLoopbackOidcPlatform* loopbackPlatform() const { return _loopback.get(); }

private:
    AppPlatformAccountConfig _config;
    OidcHttpClientFactory _http;
    std::unique_ptr<DesktopLoopbackOidcPlatform> _loopback;
    Clock _clock;
};

} // namespace velmora
