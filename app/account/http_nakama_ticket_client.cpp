/*
 * Trades an access token for a ticket with one POST per exchange. exchange() registers a new HTTP
 * client in the shared set, awaits the reply, removes the client and hands the response to the
 * parser. close() marks the shared state and closes every client registered at that moment, which
 * is how it reaches exchanges that are still waiting.
 */
#include "app/account/http_nakama_ticket_client.h"

#include "app/account/native_account_protocol.h"
#include "app/account/native_account_protocol_exception.h"
#include "app/platform/errors.h"

#include <QRegularExpression>

namespace velmora {
namespace {

AccountHttpRequest ticketRequest(const QUrl& endpoint, const QString& accessToken) {
    AccountHttpRequest request;
    request.method = "POST";
    request.url = endpoint;
    const auto header = [&](const char* name, const QByteArray& value) {
        request.headers.append(qMakePair(QByteArray(name), value));
    };
    header("Authorization", "Bearer " + accessToken.toUtf8());
    header("Accept", "application/json");
    header("Content-Type", "application/json");
    header("Cache-Control", "no-store");
    header("Pragma", "no-cache");
    request.body = QByteArrayLiteral("{\"app_id\":\"velmora\"}");
    return request;
}

} // namespace

HttpNakamaTicketClient::HttpNakamaTicketClient(AppPlatformAccountConfig config,
                                               std::chrono::milliseconds timeout)
    : _config(std::move(config)), _timeout(timeout) {}

HttpNakamaTicketClient::~HttpNakamaTicketClient() {
    close();
}

void HttpNakamaTicketClient::close() {
    if (_shared->closed) {
        return;
    }
    _shared->closed = true;
    // Iterates over a copy, since closing a client can resume its exchange, which erases that
    // client from the original set.
    const auto open = _shared->open;
    for (const auto& client : open) {
        client->close();
    }
}

QCoro::Task<QString> HttpNakamaTicketClient::exchange(QString accessToken) {
    // The coroutine holds its own reference because this object may be destroyed while the request
    // is pending. After the await it uses only locals, no members.
    const std::shared_ptr<Shared> shared = _shared;
    if (shared->closed) {
        throw StateError("Account ticket client is closed");
    }
    static const QRegularExpression whitespace(QString::fromLatin1("\\s"));
    // Lengths of 16 and 16384 characters are both accepted. Whitespace is refused because the
    // token goes into the Authorization header, where a line break would end the field.
    if (accessToken.size() < 16 || accessToken.size() > kMaxAccessTokenLength ||
        accessToken.contains(whitespace)) {
        throw NativeAccountProtocolException(QString::fromLatin1("Invalid OIDC access token."));
    }
    const auto http = std::make_shared<BoundedAccountHttpClient>(kMaxTicketResponseBytes, _timeout,
                                                                 _config.issuer());
    shared->open.insert(http);
    AccountHttpRequest request = ticketRequest(_config.ticketEndpoint(), accessToken);
    // The exception is kept until the client has been removed and closed, so both outcomes go
    // through the same cleanup.
    std::exception_ptr failure;
    std::optional<AccountHttpResponse> response;
    try {
        response = co_await http->send(std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    shared->open.erase(http);
    http->close();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return parseNakamaTicketResponse(*response);
}

} // namespace velmora
