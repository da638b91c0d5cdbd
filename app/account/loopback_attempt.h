#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <exception>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace velmora {

struct LoopbackHttpRequest;

// One desktop sign-in attempt: a one-shot HTTP server on 127.0.0.1 at the
// redirect's port that takes exactly one GET of the callback path, answers it
// with a small page and then stops. Every other request is answered and
// ignored; requests after the callback get 409.
class LoopbackAttempt : public QObject {
    Q_OBJECT
public:
    LoopbackAttempt(QUrl redirect, QString expectedState, std::chrono::milliseconds lifetime);
    ~LoopbackAttempt() override;

    // Listens on 127.0.0.1 only; DesktopOidcCallbackException when the port
    // cannot be had.
    void bind();
    quint16 port() const;

    // The browser must say within `limit` that it opened the address.
    void expectBrowser(std::chrono::milliseconds limit);
    void browserAnswered(bool opened);

    // Only the first stop decides the result; later ones are harmless.
    void stop(std::exception_ptr failure, std::optional<QUrl> result = std::nullopt);
    bool isStopped() const { return _stopped; }

    // The redirect with the callback's query, or the stop's failure.
    QCoro::Task<QUrl> result();

    // Request handling (the server's sockets call it).
    QByteArray answer(const LoopbackHttpRequest& request, bool* stopAfterClose);
    void finishAnswer();

Q_SIGNALS:
    void stopped();

private:
    void accept();
    void watch(QTcpSocket* socket);

    QUrl _redirect;
    QString _expectedState;
    QTimer _lifetime;
    QTimer _browserLimit;
    bool _browserAnswered = false;
    QTcpServer* _server = nullptr;
    bool _handled = false;
    bool _stopped = false;
    int _openConnections = 0;
    std::optional<QUrl> _result;
    std::exception_ptr _failure;
    std::optional<QUrl> _pendingResult;
    std::exception_ptr _pendingFailure;
};

} // namespace velmora
