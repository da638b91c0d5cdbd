/*
 * Waits on a loopback port for the browser to return from sign-in and turns that into one URL or
 * one exception. bind() opens the server, accept() takes connections, and watch() gathers bytes on
 * each until a request head can be judged. answer() picks the page and stores a pending outcome,
 * which finishAnswer() passes to stop() after the socket has closed. Timers and server errors call
 * stop() directly, and its signal wakes result(). Sockets can outlive the attempt, so their
 * handlers hold it by a QPointer and test it before use.
 */
#include "app/account/loopback_attempt.h"

#include "app/account/desktop_oidc_callback_exception.h"
#include "app/account/desktop_oidc_sign_in_cancelled.h"
#include "app/account/loopback_callback.h"
#include "app/account/loopback_http_request.h"

#include <QCoroSignal>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace velmora {
namespace {

// The longest silence allowed before or between pieces of a request head; each partial read starts
// it anew.
constexpr auto kIdleTimeout = std::chrono::seconds(2);
constexpr auto kCloseWait = std::chrono::seconds(1);
// More would only be a local process probing the port.
constexpr int kMaxOpenConnections = 16;

std::exception_ptr callbackFailure(const QString& message) {
    return std::make_exception_ptr(DesktopOidcCallbackException(message));
}

std::exception_ptr cancelled() { return std::make_exception_ptr(DesktopOidcSignInCancelled()); }

// The message goes into the HTML as it stands, and the callers pass fixed text. Content-Length
// counts the bytes of the body, so it stays right when the wording changes.
QByteArray page(int status, const char* reason, const char* message) {
    const QByteArray body = QByteArray("<!doctype html><html><head><meta charset=\"utf-8\"><title>Velmora "
                                       "sign-in</title></head><body><p>") +
                            message + "</p></body></html>";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\n"
           "Content-Type: text/html; charset=utf-8\r\n"
           "Cache-Control: no-store\r\n"
           "Content-Security-Policy: default-src 'none'; frame-ancestors 'none'; base-uri 'none'; "
           "form-action 'none'\r\n"
           "Referrer-Policy: no-referrer\r\n"
           "X-Content-Type-Options: nosniff\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

const char kSuccess[] = "You are signed in. Return to Velmora.";
const char kCancelled[] = "Sign-in was canceled. Return to Velmora.";
const char kFailure[] = "Sign-in could not continue. Return to Velmora and try again.";

QByteArray conflict() { return "HTTP/1.1 409 Conflict\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"; }

// Sends the answer and closes; the socket deletes itself when the peer is gone
// or after a second, whether or not the attempt still exists.
void closeWith(QTcpSocket* socket, const QByteArray& answer, std::function<void()> afterClose) {
    // Drops the handlers set by watch(), so that neither further input nor the coming disconnect
    // runs them for a socket that is already being answered.
    socket->disconnect();
    auto done = std::make_shared<bool>(false);
    // Both the disconnected signal and the timer lead here, and abort() can emit disconnected
    // again from inside. The shared flag is set before that, so afterClose runs at most once.
    auto finish = [socket, done, afterClose = std::move(afterClose)] {
        if (*done) {
            return;
        }
        *done = true;
        socket->abort();
        socket->deleteLater();
        if (afterClose) {
            afterClose();
        }
    };
    QObject::connect(socket, &QTcpSocket::disconnected, socket, finish);
    QTimer::singleShot(kCloseWait, socket, finish);
    socket->write(answer);
    // Closes only after the queued answer is written; the timer above ends the wait when the peer
    // is too slow.
    socket->disconnectFromHost();
}

} // namespace

LoopbackAttempt::LoopbackAttempt(QUrl redirect, QString expectedState,
                                 std::chrono::milliseconds lifetime)
    : _redirect(std::move(redirect)), _expectedState(std::move(expectedState)) {
    _lifetime.setSingleShot(true);
    connect(&_lifetime, &QTimer::timeout, this,
            [this] { stop(callbackFailure(QStringLiteral("Desktop sign-in timed out. Try again."))); });
    // The lifetime runs from construction, not from bind(), so time spent before listening counts
    // too.
    _lifetime.start(lifetime);
    _browserLimit.setSingleShot(true);
    connect(&_browserLimit, &QTimer::timeout, this, [this] { browserAnswered(false); });
}

LoopbackAttempt::~LoopbackAttempt() {
    if (_server) {
        _server->close();
    }
}

quint16 LoopbackAttempt::port() const { return static_cast<quint16>(_redirect.port()); }

void LoopbackAttempt::bind() {
    auto* server = new QTcpServer(this);
    server->setMaxPendingConnections(kMaxOpenConnections);
    if (!server->listen(QHostAddress(QHostAddress::LocalHost), port())) {
        delete server;
        throw DesktopOidcCallbackException(QStringLiteral("Desktop sign-in could not open port %1. Close "
                                                          "the other sign-in and try again.")
                                               .arg(port()));
    }
    // An attempt stopped before bind() must not keep a listening server: stop() had none to close
    // then, and a later stop() returns at once.
    if (_stopped) {
        delete server;
        return;
    }
    _server = server;
    connect(_server, &QTcpServer::newConnection, this, &LoopbackAttempt::accept);
    connect(_server, &QTcpServer::acceptError, this, [this] {
        stop(callbackFailure(QStringLiteral("Desktop sign-in callback is unavailable.")));
    });
}

void LoopbackAttempt::accept() {
    while (_server && _server->hasPendingConnections()) {
        QTcpSocket* socket = _server->nextPendingConnection();
        // Only connections without a judged request count, as watch() frees the slot before
        // answering. With 16 of them open, the next one is dropped without an answer.
        if (_openConnections >= kMaxOpenConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        watch(socket);
    }
}

void LoopbackAttempt::watch(QTcpSocket* socket) {
    // The socket may outlive the attempt so that its last answer is still sent.
    socket->setParent(nullptr);
    ++_openConnections;
    QPointer<LoopbackAttempt> attempt(this);
    auto buffer = std::make_shared<QByteArray>();
    auto idle = new QTimer(socket);
    idle->setSingleShot(true);
    auto forget = std::make_shared<bool>(false);
    // Gives the slot back once, although a timeout, a disconnect and a finished request can all
    // call it for the same socket; the copies share one flag.
    auto release = [attempt, forget] {
        if (!*forget && attempt) {
            --attempt->_openConnections;
        }
        *forget = true;
    };
    connect(idle, &QTimer::timeout, socket, [socket, release] {
        release();
        socket->abort();
        socket->deleteLater();
    });
    connect(socket, &QTcpSocket::disconnected, socket, [socket, release] {
        release();
        socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, idle, attempt, release] {
        // Reads at most one byte past the limit, which is enough for parse() to report TooLarge.
        // An Incomplete buffer is never longer than the limit, so the count asked for here is at
        // least 1.
        buffer->append(socket->read(LoopbackHttpRequest::kMaxHeadBytes + 1 - buffer->size()));
        LoopbackHttpRequest request;
        const auto status = LoopbackHttpRequest::parse(*buffer, &request);
        if (status == LoopbackHttpRequest::Status::Incomplete) {
            idle->start(kIdleTimeout);
            return;
        }
        release();
        idle->stop();
        if (status != LoopbackHttpRequest::Status::Complete) {
            // A malformed or oversized request leaves _handled alone, so the attempt goes on
            // waiting for its callback.
            const bool live = attempt && !attempt->_handled && !attempt->isStopped();
            closeWith(socket, live ? page(400, "Bad Request", kFailure) : conflict(), nullptr);
            return;
        }
        if (!attempt) {
            closeWith(socket, conflict(), nullptr);
            return;
        }
        bool stopAfterClose = false;
        const QByteArray answer = attempt->answer(request, &stopAfterClose);
        // Stopping waits until the socket has closed or the close wait has run out, which gives
        // the page time to reach the browser before result() resumes.
        closeWith(socket, answer, [attempt, stopAfterClose] {
            if (attempt && stopAfterClose) {
                attempt->finishAnswer();
            }
        });
    });
    idle->start(kIdleTimeout);
}

QByteArray LoopbackAttempt::answer(const LoopbackHttpRequest& request, bool* stopAfterClose) {
    *stopAfterClose = false;
    if (_handled || _stopped) {
        return conflict();
    }
    if (request.method != "GET") {
        return page(405, "Method Not Allowed", kFailure);
    }
    if (request.path != "/callback") {
        return page(404, "Not Found", kFailure);
    }
    // Set before the check, so a callback of any verdict uses up the attempt; a wrong method or
    // path has already returned above and does not.
    _handled = true;
    *stopAfterClose = true;
    const LoopbackCallback callback = LoopbackCallback::check(request, port(), _expectedState);
    switch (callback.verdict) {
    case LoopbackCallback::Verdict::Valid: {
        // Only the query is replaced, so scheme, host, port and path come from the attempt and not
        // from the request.
        QUrl result = _redirect;
        result.setQuery(QString::fromLatin1(callback.query), QUrl::StrictMode);
        _pendingResult = result;
        // stop() prefers a result to a failure, so this one is not thrown while the URL above is
        // set.
        _pendingFailure = cancelled();
        return page(200, "OK", kSuccess);
    }
    case LoopbackCallback::Verdict::Refused:
        _pendingFailure = cancelled();
        return page(200, "OK", kCancelled);
    case LoopbackCallback::Verdict::Invalid:
        break;
    }
    _pendingFailure = callbackFailure(QStringLiteral("Desktop sign-in callback was refused. Try again."));
    return page(400, "Bad Request", kFailure);
}

void LoopbackAttempt::finishAnswer() { stop(_pendingFailure, _pendingResult); }

void LoopbackAttempt::expectBrowser(std::chrono::milliseconds limit) {
    if (!_browserAnswered && !_stopped) {
        _browserLimit.start(limit);
    }
}

void LoopbackAttempt::browserAnswered(bool opened) {
    // Only the first answer counts. The limit's timeout also arrives here, as false, and a true
    // that comes after it changes nothing.
    if (_browserAnswered) {
        return;
    }
    _browserAnswered = true;
    _browserLimit.stop();
    if (!opened) {
        stop(callbackFailure(QStringLiteral("The sign-in browser did not open.")));
    }
}

void LoopbackAttempt::stop(std::exception_ptr failure, std::optional<QUrl> result) {
    if (_stopped) {
        return;
    }
    _stopped = true;
    if (result) {
        _result = std::move(result);
    } else {
        // A stop with neither result nor failure counts as cancelled, so result() always has an
        // exception to rethrow.
        _failure = failure ? failure : cancelled();
    }
    _lifetime.stop();
    _browserLimit.stop();
    if (_server) {
        _server->close();
        // Deleted later because stop() may be running inside a signal of this very server, such as
        // acceptError.
        _server->deleteLater();
        _server = nullptr;
    }
    // Emitted last, because a waiting result() resumes on it and reads _result or _failure.
    Q_EMIT stopped();
}

QCoro::Task<QUrl> LoopbackAttempt::result() {
    // The signal comes only once, so waiting for it after the stop would never end.
    if (!_stopped) {
        co_await qCoro(this, &LoopbackAttempt::stopped);
    }
    if (_result) {
        co_return *_result;
    }
    std::rethrow_exception(_failure);
}

} // namespace velmora
