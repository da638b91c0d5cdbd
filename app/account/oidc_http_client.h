#pragma once

#include "app/account/account_http_request.h"
#include "app/account/account_http_response.h"

#include <QCoroTask>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace velmora {

// The HTTP client of one sign-in attempt: capped responses, one deadline per
// request, pinned to the issuer's origin, closed when the attempt ends.
class OidcHttpClient {
public:
    virtual ~OidcHttpClient() = default;
    virtual QCoro::Task<AccountHttpResponse> send(AccountHttpRequest request) = 0;
    virtual void close() = 0;
};

// Makes an attempt's client with a response cap, a deadline and the trusted origin.
using OidcHttpClientFactory = std::function<std::unique_ptr<OidcHttpClient>(
    qsizetype maxResponseBytes, std::chrono::milliseconds deadline, const QUrl& trustedOrigin)>;

} // namespace velmora
