/*
 * Adapts the bounded account client to the OidcHttpClient interface by forwarding send() and
 * close(), and offers a factory that builds a separate client for each call.
 */
#pragma once

#include "app/account/bounded_account_http_client.h"
#include "app/account/oidc_http_client.h"

namespace velmora {

// A sign-in attempt's HTTP client: the account layer's bounded client.
class BoundedOidcHttpClient : public OidcHttpClient {
public:
    BoundedOidcHttpClient(qsizetype maxResponseBytes, std::chrono::milliseconds deadline, const QUrl& trustedOrigin)
        : _client(maxResponseBytes, deadline, trustedOrigin) {}

    QCoro::Task<AccountHttpResponse> send(AccountHttpRequest request) override {
        return _client.send(std::move(request));
    }
    // Closing is final for the wrapped client, so a further attempt needs a new object from
    // factory().
    void close() override { _client.close(); }

    static OidcHttpClientFactory factory() {
        return [](qsizetype cap, std::chrono::milliseconds deadline, const QUrl& origin) {
            return std::make_unique<BoundedOidcHttpClient>(cap, deadline, origin);
        };
    }

private:
    BoundedAccountHttpClient _client;
};

} // namespace velmora
