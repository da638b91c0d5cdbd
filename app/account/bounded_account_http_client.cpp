/*
 * Sends account requests over HTTPS with a limit on body size and on total time. send registers
 * each request in the shared open list, waits for the reply to finish and then either rethrows the
 * recorded failure or returns the response. Size check, deadline and close() all report through
 * fail, where the first one wins and aborts the reply, which wakes the waiting send. HTTP error
 * statuses are returned as responses; only a missing or broken response raises a transport error.
 */
#include "app/account/bounded_account_http_client.h"

#include "app/account/account_http_errors.h"
#include "app/account/account_network_access.h"
#include "app/platform/errors.h"

#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace velmora {
namespace {

// One request in flight: whichever comes first of the complete body, a size
// failure, the deadline and close() settles it; later events are ignored.
struct Pending {
    // Becomes null if the reply is destroyed first, which fail, collect and close check for.
    QPointer<QNetworkReply> reply;
    QByteArray body;
    std::exception_ptr failure;
    bool settled = false;
};

void fail(Pending& pending, std::exception_ptr failure) {
    if (pending.settled) {
        return;
    }
    // Both fields must be set before the abort, because abort emits finished at once and the
    // resumed send reads the failure.
    pending.settled = true;
    pending.failure = std::move(failure);
    if (pending.reply && pending.reply->isRunning()) {
        pending.reply->abort();
    }
}

void failTooLarge(Pending& pending) {
    fail(pending, std::make_exception_ptr(FormatError("Account response body is too large")));
}

void collect(Pending& pending, qsizetype maxBytes) {
    if (pending.settled || !pending.reply) {
        return;
    }
    const QByteArray chunk = pending.reply->readAll();
    // Checked before appending, so the stored body never exceeds the limit. With a limit of 100
    // and 60 bytes held, a chunk of 40 is kept and one of 41 fails the request.
    if (pending.body.size() + chunk.size() > maxBytes) {
        failTooLarge(pending);
        return;
    }
    pending.body += chunk;
}

// Connection, proxy and TLS errors, and a response Qt could not read, mean
// that no complete response arrived; the errors Qt derives from an HTTP
// status (400 included) keep the response.
bool isTransportError(QNetworkReply::NetworkError error) {
    // Qt numbers connection and proxy errors from 1 to 199. A 404 gives ContentNotFoundError, 203,
    // which lies outside, so its response reaches the caller.
    const int code = static_cast<int>(error);
    return (code >= 1 && code <= 199) || error == QNetworkReply::ProtocolUnknownError ||
           error == QNetworkReply::ProtocolFailure;
}

// Drops the parts of a URL that may carry credentials before it goes into an error.
QString addressWithoutQuery(const QUrl& url) {
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

} // namespace

// Held by the client and by each running send, so it outlives a client destroyed while requests
// wait.
struct BoundedAccountHttpClient::Shared {
    qsizetype maxResponseBytes = 0;
    // Covers the whole exchange: the timer starts once per request and is not restarted by
    // arriving data.
    std::chrono::milliseconds deadline{0};
    // None accepts any HTTPS host.
    std::optional<QUrl> trustedOrigin;
    bool closed = false;
    std::vector<std::shared_ptr<Pending>> open;
};

BoundedAccountHttpClient::BoundedAccountHttpClient(qsizetype maxResponseBytes,
                                                   std::chrono::milliseconds deadline,
                                                   std::optional<QUrl> trustedOrigin)
    : _shared(std::make_shared<Shared>()) {
    _shared->maxResponseBytes = maxResponseBytes;
    _shared->deadline = deadline;
    _shared->trustedOrigin = std::move(trustedOrigin);
}

BoundedAccountHttpClient::~BoundedAccountHttpClient() {
    close();
}

bool BoundedAccountHttpClient::isClosed() const {
    return _shared->closed;
}

qsizetype BoundedAccountHttpClient::maxResponseBytes() const {
    return _shared->maxResponseBytes;
}

// Scheme, host and port must agree, with a missing port read as the scheme's default: https
// without a port equals https with :443, but not :8443.
bool BoundedAccountHttpClient::sameOrigin(const QUrl& a, const QUrl& b) {
    const auto defaultPort = [](const QUrl& url) {
        return url.port(url.scheme() == QLatin1String("https")  ? 443
                        : url.scheme() == QLatin1String("http") ? 80
                                                                : -1);
    };
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           defaultPort(a) == defaultPort(b);
}

void BoundedAccountHttpClient::close() {
    if (_shared->closed) {
        return;
    }
    // Set before the aborts, so a caller that wakes up and sends again is refused.
    _shared->closed = true;
    // Aborting resumes the waiting requests at once, and they leave the open list.
    const auto open = _shared->open;
    // Walks a copy, since each resumed send erases its entry from the shared list; the copy also
    // keeps each Pending alive during fail.
    for (const auto& pending : open) {
        const QString address =
            pending->reply ? addressWithoutQuery(pending->reply->request().url()) : QString();
        fail(*pending, std::make_exception_ptr(AccountHttpAborted(address)));
    }
}

QCoro::Task<AccountHttpResponse> BoundedAccountHttpClient::send(AccountHttpRequest request) {
    // Taken before the first suspension, because the client itself may be gone when the frame
    // resumes.
    const std::shared_ptr<Shared> shared = _shared;
    if (shared->closed) {
        throw StateError("Account HTTP client is closed");
    }
    if (request.url.scheme() != QLatin1String("https") || request.url.host().isEmpty()) {
        throw FormatError("Account endpoint must use HTTPS");
    }
    if (shared->trustedOrigin && (!sameOrigin(request.url, *shared->trustedOrigin) ||
                                  !request.url.userInfo().isEmpty() || request.url.hasFragment())) {
        throw FormatError("Account endpoint is outside the trusted issuer");
    }

    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers) {
        networkRequest.setRawHeader(name, value);
    }
    // A redirect comes back as a plain 3xx response; following it here would bypass the origin
    // check above.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    // Stored cookies are neither sent nor updated, and the cache is neither read nor written, so
    // requests leave nothing behind for one another.
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute,
                                QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute,
                                QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    networkRequest.setSslConfiguration(AccountNetworkAccess::sslConfiguration());

    auto pending = std::make_shared<Pending>();
    QNetworkReply* reply = AccountNetworkAccess::manager().sendCustomRequest(
        networkRequest, request.method, request.body);
    pending->reply = reply;
    // Must happen before the wait, or close() could not find and abort this request.
    shared->open.push_back(pending);

    const qsizetype maxBytes = shared->maxResponseBytes;
    const std::chrono::milliseconds deadline = shared->deadline;
    // Owned by the reply, not by this frame: the deadline's abort resumes the
    // frame from inside the timer's own signal.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [pending, deadline] {
        fail(*pending, std::make_exception_ptr(AccountHttpTimeout(deadline)));
    });
    // Fails early on a declared length above the limit. A response that declares none is still
    // held to it by collect.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [pending, reply, maxBytes] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes) {
            failTooLarge(*pending);
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [pending, maxBytes] { collect(*pending, maxBytes); });
    timer->start(deadline);

    co_await qCoro(reply, &QNetworkReply::finished);

    timer->stop();
    // Takes the bytes that arrived since the last readyRead; the limit can still fail the request
    // here.
    collect(*pending, maxBytes);
    shared->open.erase(std::remove(shared->open.begin(), shared->open.end(), pending),
                       shared->open.end());
    reply->disconnect();
    // Deletion is deferred because this frame may be running inside a signal of the reply or its
    // timer. The reply stays usable below, as nothing suspends again.
    reply->deleteLater();
    // Comes before the status check: an abort also leaves an error on the reply, which would hide
    // the time-out, size or close failure behind a transport error.
    if (pending->failure) {
        std::rethrow_exception(pending->failure);
    }
    pending->settled = true;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP response arrived at all; with one, the connection may still have
    // broken before the body was complete.
    if (!status.isValid() || isTransportError(reply->error())) {
        throw AccountHttpTransportError(reply->errorString());
    }
    AccountHttpResponse response;
    response.status = status.toInt();
    for (const auto& pair : reply->rawHeaderPairs()) {
        response.headers.append(pair);
    }
    response.body = std::move(pending->body);
    co_return response;
}

} // namespace velmora
