/*
 * Serves a small set of Nakama-style HTTPS routes on a localhost port, with users and tokens held
 * in the object itself. serve() collects bytes per socket, cuts out complete requests, records
 * them and passes them to handle(), where a raw handler or a queued fault can step in before
 * respond() picks the route. issue() stores each new token with the Grant behind it, and the
 * refresh route and bearer() look tokens up there, so tokens from another instance are unknown to
 * them.
 */
#include "fake_nakama_server.h"

#include "test_certificate_authority.h"

#include <QDateTime>
#include <QTimer>
#include <QUrlQuery>

#include <limits>

namespace velmora::testing {
namespace {

// JWT segments use the URL alphabet without `=` padding.
QByteArray base64Url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The connection stays open after a reply, so the client depends on Content-Length to find the end
// of the body. `extraHeaders` must bring its own closing CRLF, as the blank line follows it
// directly.
QByteArray response(int status, const QByteArray& reason, const QByteArray& body,
                    const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n" + extraHeaders +
           "\r\n" + body;
}

QByteArray json(int status, const nlohmann::json& body) {
    return response(status, status == 200 ? "OK" : "Error", QByteArray::fromStdString(body.dump()));
}

// Maps the code in the body to an HTTP status: 16 gives 401, 3 gives 400, 7 gives 403 and any
// other code 500.
QByteArray grpcError(int code, const std::string& message) {
    const int status = code == 16 ? 401 : code == 3 ? 400 : code == 7 ? 403 : 500;
    return json(status, {{"code", code}, {"error", message}, {"message", message}});
}

// An empty body is not valid JSON and gives nullopt too, so respond() can parse up front even for
// a GET.
std::optional<nlohmann::json> parse(const QByteArray& body) {
    try {
        return nlohmann::json::parse(body.constData(), body.constData() + body.size());
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace

FakeNakamaServer::FakeNakamaServer(bool stranger) {
    const TestCertificateAuthority& authority = TestCertificateAuthority::instance();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Certificate and key must come from the same pair, hence the same condition on both. The
    // stranger pair lets a test see how a client treats a server with the other certificate.
    configuration.setLocalCertificate(stranger ? authority.strangerCertificate
                                               : authority.serverCertificate);
    configuration.setPrivateKey(stranger ? authority.strangerKey : authority.serverKey);
    // Clients are not asked for a certificate. How the client checks this server is unaffected.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    _server.setSslConfiguration(configuration);
    connect(&_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // Several connections may be waiting by the time the signal is handled, so the queue is
        // emptied each time.
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            serve(static_cast<QSslSocket*>(socket));
        }
    });
    // Port 0 lets the system pick a free port, which port() reports afterwards; instances can
    // therefore run side by side.
    _server.listen(QHostAddress::LocalHost, 0);
}

FakeNakamaServer::~FakeNakamaServer() = default;

quint16 FakeNakamaServer::port() const {
    return _server.serverPort();
}

QString FakeNakamaServer::origin() const {
    return QStringLiteral("https://localhost:%1").arg(port());
}

void FakeNakamaServer::setFault(const QString& pathPrefix, Fault fault, int times) {
    // For Drop, `times` is ignored and the rule practically never runs out. Rules are appended, so
    // an earlier one for the same path is used up first.
    _faults.append(
        {pathPrefix, fault, fault == Fault::Drop ? std::numeric_limits<int>::max() : times});
}

// Compares the whole path without its query, whereas faults match by prefix. Requests that met a
// fault are counted as well, since they are recorded before handling.
int FakeNakamaServer::count(const QString& path) const {
    return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                          [&](const Request& r) { return r.path == path; }));
}

// The first matching rule with uses left wins. With a rule for 1 use followed by one for 2 on the
// same prefix, the first request takes the former, the next two the latter, and the fourth gets a
// normal answer.
std::optional<FakeNakamaServer::Fault> FakeNakamaServer::takeFault(const QString& path) {
    for (FaultRule& rule : _faults) {
        if (rule.remaining > 0 && path.startsWith(rule.prefix)) {
            --rule.remaining;
            return rule.fault;
        }
    }
    return std::nullopt;
}

void FakeNakamaServer::serve(QSslSocket* socket) {
    // Ties the socket's lifetime to this object, with deleteLater() below for those that
    // disconnect earlier.
    socket->setParent(this);
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        _buffers.remove(socket);
        socket->deleteLater();
    });
    connect(socket, &QSslSocket::readyRead, this, [this, socket] {
        QByteArray& buffer = _buffers[socket];
        buffer += socket->readAll();
        // One read may hold part of a request or several at once, so the loop goes on until what
        // remains is incomplete.
        while (true) {
            const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd < 0) {
                return;
            }
            // Splitting at LF leaves a CR at the end of each line; the trimmed() calls remove it.
            const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
            Request request;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            const QByteArray target = first.value(1);
            const qsizetype question = target.indexOf('?');
            request.path = QString::fromUtf8(question < 0 ? target : target.left(question));
            request.query = question < 0 ? QString() : QString::fromUtf8(target.mid(question + 1));
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0) {
                    // Names are stored in lower case, so lookups such as "authorization" work
                    // however the client wrote them.
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
                }
            }
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // The 4 is the blank-line separator. With headEnd at 100 and a length of 20, 124 bytes
            // are needed; at 110 the bytes stay in the buffer and the head is parsed again on the
            // next read.
            if (buffer.size() < headEnd + 4 + length) {
                return;
            }
            request.body = buffer.mid(headEnd + 4, length);
            buffer.remove(0, headEnd + 4 + length);
            requests.append(request);
            handle(socket, request);
            // A Drop fault aborts the socket inside handle(), which can run the disconnected
            // handler and remove this very buffer. `buffer` must not be touched after that, so the
            // loop ends here.
            if (!socket->isOpen()) {
                return;
            }
        }
    });
}

nlohmann::json FakeNakamaServer::issue(const Grant& grant) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray header = base64Url(R"({"alg":"HS256","typ":"JWT"})");
    const auto token = [&](const nlohmann::json& claims) {
        // The serial goes into the signature text, so two tokens for the same grant within the
        // same second still differ. The signature is only a label, not computed from the key.
        ++_serial;
        return QString::fromLatin1(header + '.' +
                                   base64Url(QByteArray::fromStdString(claims.dump())) + '.' +
                                   base64Url("signature-" + QByteArray::number(_serial)));
    };
    nlohmann::json accessClaims{{"tid", grant.tid.toStdString()},
                                {"uid", grant.uid.toStdString()},
                                {"usn", "player"},
                                {"exp", now + accessLifetimeSeconds}};
    if (!grant.vars.empty()) {
        accessClaims["vrs"] = grant.vars;
    }
    const QString access = token(accessClaims);
    const QString refresh = token({{"tid", grant.tid.toStdString()},
                                   {"uid", grant.uid.toStdString()},
                                   {"exp", now + refreshLifetimeSeconds}});
    // Earlier tokens of the same grant stay in the maps, so issuing a new pair does not invalidate
    // the old one.
    _accessTokens.insert(access, grant);
    _refreshTokens.insert(refresh, grant);
    secretsSeen << access << refresh;
    return {{"created", false},
            {"token", access.toStdString()},
            {"refresh_token", refresh.toStdString()}};
}

// Only asks whether the token was issued here. The `exp` claim is for the client to read and plays
// no part in this lookup.
std::optional<FakeNakamaServer::Grant> FakeNakamaServer::bearer(const Request& request) const {
    const QByteArray authorization = request.headers.value("authorization");
    if (!authorization.startsWith("Bearer ")) {
        return std::nullopt;
    }
    const auto found = _accessTokens.find(QString::fromUtf8(authorization.mid(7)));
    if (found == _accessTokens.end()) {
        return std::nullopt;
    }
    return found.value();
}

void FakeNakamaServer::handle(QSslSocket* socket, const Request& request) {
    // Comes before the faults, so a request answered here does not use one up. Returning nullopt
    // lets the request continue normally.
    if (rawHandler) {
        if (const std::optional<QByteArray> raw = rawHandler(request)) {
            socket->write(*raw);
            return;
        }
    }
    if (const std::optional<Fault> fault = takeFault(request.path)) {
        switch (*fault) {
        case Fault::Refuse16:
            socket->write(grpcError(16, "Auth token invalid"));
            return;
        case Fault::Slow:
            _stalled.append(socket);
            // A negative delay means no answer at all. Otherwise respond() is called directly,
            // past the fault rules, and the socket as timer context cancels the reply if it is
            // destroyed first.
            if (slowReplyMs >= 0) {
                QTimer::singleShot(slowReplyMs, socket,
                                   [this, socket, request] { respond(socket, request); });
            }
            return;
        case Fault::Drop:
            socket->abort();
            return;
        case Fault::Malformed:
            // The length header fits the truncated JSON, so the transfer succeeds and only parsing
            // the body can fail.
            socket->write(response(200, "OK", "{\"token\": \"unterminated"));
            return;
        case Fault::WrongSubject:
            // On any other path the normal answer follows, though the fault has already been used
            // once.
            if (request.path == QLatin1String("/v2/account/session/refresh")) {
                socket->write(json(
                    200, issue({QStringLiteral("someone-else"), QStringLiteral("other"), {}})));
                return;
            }
            break;
        }
    }
    respond(socket, request);
}

void FakeNakamaServer::respond(QSslSocket* socket, const Request& request) {
    // The server key is the user name and the password is empty, hence the colon at the end before
    // encoding.
    const QByteArray basic = "Basic " + (kServerKey.toUtf8() + ':').toBase64();
    const bool basicOk = request.headers.value("authorization") == basic;
    const std::optional<nlohmann::json> body = parse(request.body);

    if (request.path == QLatin1String("/v2/account/authenticate/device") ||
        request.path == QLatin1String("/v2/account/authenticate/custom")) {
        const bool device = request.path.endsWith(QLatin1String("device"));
        if (!basicOk) {
            socket->write(grpcError(16, "Server key invalid"));
            return;
        }
        if (!body || !body->is_object() || !body->contains("id") || !(*body)["id"].is_string()) {
            socket->write(grpcError(3, "Invalid request"));
            return;
        }
        const QString id = QString::fromStdString((*body)["id"].get<std::string>());
        secretsSeen << id;
        // The prefix keeps a device and a custom account apart even if they present the same id.
        const QString key = (device ? QStringLiteral("device:") : QStringLiteral("custom:")) + id;
        if (!_users.contains(key)) {
            // Both kinds share one counter: a device first and a custom id second become guest-1
            // and player-2. A known id keeps its user.
            _users.insert(key, (device ? QStringLiteral("guest-") : QStringLiteral("player-")) +
                                   QString::number(_users.size() + 1));
        }
        nlohmann::json vars = device ? body->value("vars", nlohmann::json::object())
                                     : nlohmann::json{{"identity", "oidc"}};
        // Gives every sign-in a new lineage, while a refresh passes on the grant it was issued
        // with, lineage included.
        ++_serial;
        socket->write(
            json(200, issue({_users.value(key), QStringLiteral("lineage-%1").arg(_serial), vars})));
        return;
    }
    if (request.path == QLatin1String("/v2/account/session/refresh")) {
        if (!basicOk || !body || !body->is_object() || !(*body)["token"].is_string()) {
            socket->write(grpcError(16, "Refresh token invalid"));
            return;
        }
        const auto grant =
            _refreshTokens.find(QString::fromStdString((*body)["token"].get<std::string>()));
        if (grant == _refreshTokens.end()) {
            socket->write(grpcError(16, "Refresh token invalid"));
            return;
        }
        socket->write(json(200, issue(grant.value())));
        return;
    }
    if (request.path == QLatin1String("/nakama/ticket")) {
        const QByteArray authorization = request.headers.value("authorization");
        // The body is compared byte for byte, so the same JSON with different spacing gets 401.
        if (!authorization.startsWith("Bearer ") || request.body != R"({"app_id":"velmora"})") {
            socket->write(json(401, {{"error", "unauthorized"}}));
            return;
        }
        secretsSeen << QString::fromUtf8(authorization.mid(7));
        ++_serial;
        const QString ticket = QStringLiteral("ticket-%1-abcdefghijklmnopqrstuvwxyz").arg(_serial);
        secretsSeen << ticket;
        const nlohmann::json body{
            {"ticket", ticket.toStdString()},
            {"app_id", "velmora"},
            {"expires_at",
             QDateTime::currentDateTimeUtc().addSecs(30).toString(Qt::ISODate).toStdString()}};
        socket->write(response(201, "Created", QByteArray::fromStdString(body.dump()),
                               "Cache-Control: no-store\r\n"));
        return;
    }
    // Everything from here on needs a token issued by this instance, so an unknown path without
    // one is answered with 16 and not with 5.
    const std::optional<Grant> grant = bearer(request);
    if (!grant) {
        socket->write(grpcError(16, "Auth token invalid"));
        return;
    }
    if (request.path == QLatin1String("/v2/session/logout")) {
        socket->write(json(200, nlohmann::json::object()));
        return;
    }
    if (request.path == QLatin1String("/v2/account") && request.method == "GET") {
        nlohmann::json user{{"id", grant->uid.toStdString()}, {"username", "player"}};
        if (displayName) {
            user["display_name"] = displayName->toStdString();
        }
        socket->write(json(200, {{"user", user}, {"wallet", "{}"}}));
        return;
    }
    if (request.path == QLatin1String("/v2/account") && request.method == "DELETE") {
        // Any status other than 200 is sent with an empty body.
        socket->write(deleteStatus == 200 ? json(200, nlohmann::json::object())
                                          : response(deleteStatus, "Other", {}));
        return;
    }
    if (request.path.startsWith(QLatin1String("/v2/rpc/"))) {
        const QString id = request.path.mid(8);
        // The payload is JSON inside a JSON string, so it is decoded twice: first to the string,
        // then to the value in it. If the inner text is not JSON, the handler receives null.
        if (!body || !body->is_string()) {
            socket->write(grpcError(3, "RPC body must be a JSON string"));
            return;
        }
        const std::optional<nlohmann::json> payload =
            parse(QByteArray::fromStdString(body->get<std::string>()));
        // Checked before the handler, so a call set to fail never reaches it.
        if (rpcFailure) {
            if (const auto failure = rpcFailure(id)) {
                socket->write(grpcError(failure->first, failure->second));
                return;
            }
        }
        // Without a handler the payload is echoed back. A handler that returns nullopt yields an
        // answer with an id but no `payload` field.
        std::optional<std::string> reply =
            rpcHandler ? rpcHandler(id, payload.value_or(nullptr))
                       : std::optional<std::string>(
                             nlohmann::json{{"echo", payload.value_or(nullptr)}}.dump());
        nlohmann::json answer{{"id", id.toStdString()}};
        if (reply) {
            answer["payload"] = *reply;
        }
        socket->write(json(200, answer));
        return;
    }
    // Also reached by a known path with another method, such as POST on /v2/account.
    socket->write(grpcError(5, "Not found"));
}

} // namespace velmora::testing
