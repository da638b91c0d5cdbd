#pragma once

#include "app/account/app_platform_account_config.h"
#include "app/account/bounded_account_http_client.h"

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <set>

namespace velmora {

// Exchanges the identity provider's access token for a one-use game-server
// ticket at the configured ticket endpoint, each exchange on its own bounded
// client pinned to the issuer.
class HttpNakamaTicketClient {
public:
    static constexpr std::chrono::milliseconds kExchangeTimeout{8000};
    static constexpr qsizetype kMaxAccessTokenLength = 16384;

    explicit HttpNakamaTicketClient(AppPlatformAccountConfig config,
                                    std::chrono::milliseconds timeout = kExchangeTimeout);
    ~HttpNakamaTicketClient();

    // The ticket; StateError "Account ticket client is closed",
    // NativeAccountProtocolException for a malformed token or reply, or the
    // bounded client's failures.
    QCoro::Task<QString> exchange(QString accessToken);
    // Aborts every running exchange; can be called more than once.
    void close();

private:
    struct Shared {
        bool closed = false;
        std::set<std::shared_ptr<BoundedAccountHttpClient>> open;
    };

    AppPlatformAccountConfig _config;
    std::chrono::milliseconds _timeout;
    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
};

} // namespace velmora
