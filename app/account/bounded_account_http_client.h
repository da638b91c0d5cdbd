#pragma once

#include "app/account/account_http_request.h"
#include "app/account/account_http_response.h"

#include <QCoroTask>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace velmora {

// The one HTTP client of the account layer: HTTPS only with certificate
// checks, every response body capped, one deadline over the whole request,
// optionally pinned to a trusted origin, redirects never followed, and
// everything still open aborted by close().
class BoundedAccountHttpClient {
public:
    BoundedAccountHttpClient(qsizetype maxResponseBytes, std::chrono::milliseconds deadline,
                             std::optional<QUrl> trustedOrigin = std::nullopt);
    ~BoundedAccountHttpClient();
    BoundedAccountHttpClient(const BoundedAccountHttpClient&) = delete;
    BoundedAccountHttpClient& operator=(const BoundedAccountHttpClient&) = delete;

    // The complete response, whatever its status (a redirect is an ordinary
    // response). Fails with StateError "Account HTTP client is closed",
    // FormatError "Account endpoint is outside the trusted issuer" (nothing
    // sent), FormatError "Account response body is too large",
    // AccountHttpTimeout, AccountHttpAborted or AccountHttpTransportError.
    QCoro::Task<AccountHttpResponse> send(AccountHttpRequest request);

    // Final; can be called more than once.
    void close();
    bool isClosed() const;
    qsizetype maxResponseBytes() const;

    // Scheme, host and effective port equal.
    static bool sameOrigin(const QUrl& a, const QUrl& b);

    struct Shared;

private:
    std::shared_ptr<Shared> _shared;
};

} // namespace velmora
