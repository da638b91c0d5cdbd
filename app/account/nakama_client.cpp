/*
 * Turns each game-server operation into one HTTP exchange and its JSON reply into a session, a
 * text or nothing. A coroutine method first builds a Call, which fixes path, authorization, body,
 * time limit and reply cap. exchange then sends it through an HTTP client made for that call and
 * throws NakamaServerError for a status other than 200. Except for logout, the reply then goes
 * through sessionFrom, displayNameOf or payloadOf, which check its shape. A client holds only the
 * base URL and server key; sessions are passed in, and a registry shares clients by name.
 */
#include "app/account/nakama_client.h"

#include "app/account/account_http_request.h"
#include "app/account/bounded_account_http_client.h"
#include "app/account/nakama_server_error.h"
#include "app/platform/bounded_json.h"
#include "app/platform/errors.h"

#include <QHash>
#include <QUrlQuery>

namespace velmora {
namespace {

// Authentication and account replies carry two tokens of at most 24576
// characters each and a little more; RPC replies are capped per call.
constexpr qsizetype kMaxSessionReplyBytes = 131072;
constexpr qsizetype kMaxAccountReplyBytes = 65536;
// Escaping can make each payload character six bytes on the wire.
constexpr qsizetype kRpcEscapeFactor = 6;
constexpr qsizetype kRpcEnvelopeSlack = 4096;
// gRPC status codes the server uses.
constexpr qint64 kMaxGrpcCode = 16;

// The gRPC code for an HTTP status when the error body names none.
int codeForStatus(int status) {
    switch (status) {
    case 400:
        return 3;
    case 401:
        return 16;
    case 403:
        return 7;
    case 404:
        return 5;
    case 409:
        return 6;
    case 429:
        return 8;
    case 501:
        return 12;
    case 503:
        return 14;
    case 504:
        return 4;
    // Also covers 500: a status without a row above, such as 418, is reported as 13.
    default:
        return 13;
    }
}

nlohmann::ordered_json parseReply(const QByteArray& body) {
    return parseBoundedJson(std::string_view(body.constData(), std::size_t(body.size())),
                            TooDeepJson::rejectDocument, kMaxReceivedJsonDepth);
}

// The code from the HTTP status is only the starting value; an integer from 0 to 16 in the body
// replaces it. A 404 gives 5, a 404 whose body says 3 gives 3, and one whose body says 17 stays at
// 5. Without a text message in the body, the message stays empty.
[[noreturn]] void throwServerError(const AccountHttpResponse& response) {
    const nlohmann::ordered_json body = parseReply(response.body);
    int code = codeForStatus(response.status);
    QString message;
    if (body.is_object()) {
        if (const auto named = body.find("code"); named != body.end()) {
            if (const std::optional<std::int64_t> value =
                    boundedJsonInteger(*named, 0, kMaxGrpcCode)) {
                code = static_cast<int>(*value);
            }
        }
        if (const auto text = body.find("message"); text != body.end() && text->is_string()) {
            message = QString::fromStdString(text->get<std::string>());
        }
    }
    throw NakamaServerError(code, message);
}

nlohmann::ordered_json objectReply(const AccountHttpResponse& response) {
    nlohmann::ordered_json body = parseReply(response.body);
    if (!body.is_object()) {
        throw FormatError("Nakama returned an invalid reply");
    }
    return body;
}

// A member of the wrong type counts as absent, while an empty string is returned as an empty text;
// callers that need content test for that themselves.
std::optional<QString> textMember(const nlohmann::ordered_json& object, const char* key) {
    const auto member = object.find(key);
    if (member == object.end() || !member->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(member->get<std::string>());
}

// Both tokens must be present and non-empty. NakamaSession::restore throws its own FormatError for
// a token it cannot use; that is swallowed here so that missing and unreadable tokens end in the
// same message.
NakamaSession sessionFrom(const AccountHttpResponse& response) {
    const nlohmann::ordered_json reply = objectReply(response);
    const std::optional<QString> token = textMember(reply, "token");
    const std::optional<QString> refreshToken = textMember(reply, "refresh_token");
    if (!token || token->isEmpty() || !refreshToken || refreshToken->isEmpty()) {
        throw FormatError("Nakama returned an invalid session");
    }
    try {
        if (std::optional<NakamaSession> session = NakamaSession::restore(*token, *refreshToken)) {
            return *session;
        }
    } catch (const FormatError&) {
    }
    throw FormatError("Nakama returned an invalid session");
}

QByteArray compact(const nlohmann::ordered_json& value) {
    return QByteArray::fromStdString(value.dump());
}

// No vars give an empty object, not null, because the value starts as object().
nlohmann::ordered_json varsJson(const NakamaSession::Vars& vars) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (auto it = vars.begin(); it != vars.end(); ++it) {
        object[it.key().toStdString()] = it.value().toStdString();
    }
    return object;
}

// One REST call; built outside the coroutines (GCC 12 mishandles braced
// temporaries inside coroutine bodies).
struct Call {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QByteArray authorization;
    QByteArray body;
    std::chrono::milliseconds timeout{0};
    qsizetype maxReplyBytes = 0;
};

// setPath replaces the whole path of the base URL, so call.path must start with a slash.
// Content-Type is sent only with a body, so the GET for the account goes without it.
AccountHttpRequest requestFor(const QUrl& base, const Call& call) {
    QUrl url = base;
    url.setPath(call.path);
    if (!call.query.isEmpty()) {
        url.setQuery(call.query);
    }
    AccountHttpRequest request;
    request.method = call.method;
    request.url = url;
    request.headers.append(qMakePair(QByteArray("Authorization"), call.authorization));
    request.headers.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
    request.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
    if (!call.body.isEmpty()) {
        request.headers.append(
            qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    }
    request.body = call.body;
    return request;
}

// Both arguments are taken by value so that they live in the coroutine frame across the wait,
// whatever the caller does with its own. Other 2xx statuses, 204 for one, also count as errors.
QCoro::Task<AccountHttpResponse> exchange(QUrl base, Call call) {
    AccountHttpRequest request = requestFor(base, call);
    BoundedAccountHttpClient http(call.maxReplyBytes, call.timeout);
    AccountHttpResponse response = co_await http.send(std::move(request));
    if (response.status != 200) {
        throwServerError(response);
    }
    co_return response;
}

QUrlQuery createQuery(bool create) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("create"),
                       create ? QStringLiteral("true") : QStringLiteral("false"));
    return query;
}

Call call(QByteArray method, const char* path, QUrlQuery query, QByteArray authorization,
          QByteArray body, std::chrono::milliseconds timeout, qsizetype maxReplyBytes) {
    Call result;
    result.method = std::move(method);
    result.path = QString::fromLatin1(path);
    result.query = std::move(query);
    result.authorization = std::move(authorization);
    result.body = std::move(body);
    result.timeout = timeout;
    result.maxReplyBytes = maxReplyBytes;
    return result;
}

// A reply without a user object is a FormatError, whereas a user without a text display_name gives
// none.
std::optional<QString> displayNameOf(const AccountHttpResponse& response) {
    const nlohmann::ordered_json reply = objectReply(response);
    const auto user = reply.find("user");
    if (user == reply.end() || !user->is_object()) {
        throw FormatError("Nakama returned an invalid reply");
    }
    return textMember(*user, "display_name");
}

// A missing or non-string payload gives none, but a reply that is no object throws.
std::optional<QString> payloadOf(const AccountHttpResponse& response) {
    return textMember(objectReply(response), "payload");
}

QByteArray bearer(const NakamaSession& session) {
    return "Bearer " + session.token().toUtf8();
}

QHash<QString, std::shared_ptr<NakamaClient>>& registry() {
    static QHash<QString, std::shared_ptr<NakamaClient>> clients;
    return clients;
}

// Nested pairs that start with a string become a JSON object, so one var gives
// {"id":"...","vars":{"identity":"guest"}}. The create flag travels in the query, not in the body.
Call deviceCall(const QByteArray& basic, const QString& id, bool create,
                const NakamaSession::Vars& vars, std::chrono::milliseconds timeout) {
    const nlohmann::ordered_json body{{"id", id.toStdString()}, {"vars", varsJson(vars)}};
    return call("POST", "/v2/account/authenticate/device", createQuery(create), basic,
                compact(body), timeout, kMaxSessionReplyBytes);
}

Call customCall(const QByteArray& basic, const QString& id, bool create,
                std::chrono::milliseconds timeout) {
    const nlohmann::ordered_json body{{"id", id.toStdString()}};
    return call("POST", "/v2/account/authenticate/custom", createQuery(create), basic,
                compact(body), timeout, kMaxSessionReplyBytes);
}

// The refresh token goes in the body as "token" under Basic authorization; the access token is not
// sent, so the call does not depend on it being unexpired. The session's current vars go along,
// including those set through withVars.
Call refreshCall(const QByteArray& basic, const NakamaSession& session,
                 std::chrono::milliseconds timeout) {
    const nlohmann::ordered_json body{{"token", session.refreshToken().toStdString()},
                                      {"vars", varsJson(session.vars())}};
    return call("POST", "/v2/account/session/refresh", {}, basic, compact(body), timeout,
                kMaxSessionReplyBytes);
}

Call logoutCall(const NakamaSession& session, std::chrono::milliseconds timeout) {
    const nlohmann::ordered_json body{{"token", session.token().toStdString()},
                                      {"refresh_token", session.refreshToken().toStdString()}};
    return call("POST", "/v2/session/logout", {}, bearer(session), compact(body), timeout,
                kMaxAccountReplyBytes);
}

// The reply cap covers the worst case of escaping: a payload limit of 262144 bytes gives 262144 *
// 6 + 4096 = 1576960. This bounds the raw reply only; the decoded payload can still exceed
// maxPayloadBytes, so its length needs a check of its own, as in parseNakamaRpcReply.
Call rpcCall(const QString& id, const QByteArray& wirePayload, const NakamaSession& session,
             std::chrono::milliseconds timeout, qsizetype maxPayloadBytes) {
    Call result = call("POST", "/v2/rpc/", {}, bearer(session), wirePayload, timeout,
                       maxPayloadBytes * kRpcEscapeFactor + kRpcEnvelopeSlack);
    // The id is appended as it stands and must be a plain path segment; a slash in it would
    // address another path.
    result.path += id;
    return result;
}

} // namespace

// Only scheme, host and port are set; requestFor adds the path for each call.
NakamaClient::NakamaClient(const NakamaEndpoint& endpoint) : _serverKey(endpoint.serverKey()) {
    _baseUrl.setScheme(endpoint.ssl() ? QString::fromLatin1("https") : QString::fromLatin1("http"));
    _baseUrl.setHost(endpoint.host());
    _baseUrl.setPort(endpoint.port());
}

// For a known name the endpoint argument is ignored, so a new host or key takes effect only under
// another name or after the registry is cleared.
std::shared_ptr<NakamaClient> NakamaClient::registered(const QString& name,
                                                       const NakamaEndpoint& endpoint) {
    auto& clients = registry();
    auto found = clients.find(name);
    if (found == clients.end()) {
        found = clients.insert(name, std::make_shared<NakamaClient>(endpoint));
    }
    return found.value();
}

void NakamaClient::clearRegistryForTesting() {
    registry().clear();
}

// The colon separates user name and password and must be there even though the password is empty:
// for the key "abc", "abc:" is encoded to "YWJjOg==".
QByteArray NakamaClient::basicAuthorization() const {
    return "Basic " + (_serverKey.toUtf8() + ':').toBase64();
}

// The request is complete before the wait and exchange gets its own copy of the base URL; no
// member is read after co_await. The other coroutines here keep the same order.
QCoro::Task<NakamaSession> NakamaClient::authenticateDevice(QString id, bool create,
                                                            NakamaSession::Vars vars,
                                                            std::chrono::milliseconds timeout) {
    Call request = deviceCall(basicAuthorization(), id, create, vars, timeout);
    const AccountHttpResponse response = co_await exchange(_baseUrl, std::move(request));
    co_return sessionFrom(response);
}

QCoro::Task<NakamaSession> NakamaClient::authenticateCustom(QString id, bool create,
                                                            std::chrono::milliseconds timeout) {
    Call request = customCall(basicAuthorization(), id, create, timeout);
    const AccountHttpResponse response = co_await exchange(_baseUrl, std::move(request));
    co_return sessionFrom(response);
}

// The result is built from the reply's tokens alone: its vars come from the new access token's
// claims, not from the session passed in.
QCoro::Task<NakamaSession> NakamaClient::sessionRefresh(NakamaSession session,
                                                        std::chrono::milliseconds timeout) {
    Call request = refreshCall(basicAuthorization(), session, timeout);
    const AccountHttpResponse response = co_await exchange(_baseUrl, std::move(request));
    co_return sessionFrom(response);
}

QCoro::Task<void> NakamaClient::sessionLogout(NakamaSession session,
                                              std::chrono::milliseconds timeout) {
    Call request = logoutCall(session, timeout);
    co_await exchange(_baseUrl, std::move(request));
}

QCoro::Task<std::optional<QString>>
NakamaClient::readDisplayName(NakamaSession session, std::chrono::milliseconds timeout) {
    Call request =
        call("GET", "/v2/account", {}, bearer(session), {}, timeout, kMaxAccountReplyBytes);
    const AccountHttpResponse response = co_await exchange(_baseUrl, std::move(request));
    co_return displayNameOf(response);
}

QCoro::Task<std::optional<QString>> NakamaClient::rpc(QString id, QByteArray wirePayload,
                                                      NakamaSession session,
                                                      std::chrono::milliseconds timeout,
                                                      qsizetype maxPayloadBytes) {
    Call request = rpcCall(id, wirePayload, session, timeout, maxPayloadBytes);
    const AccountHttpResponse response = co_await exchange(_baseUrl, std::move(request));
    co_return payloadOf(response);
}

} // namespace velmora
