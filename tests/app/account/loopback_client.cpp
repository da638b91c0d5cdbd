/*
 * A raw TCP client for tests that need to control the exact bytes and the timing. sendRaw joins
 * openConnection and sendOn; calling those two apart lets a test hold a connection idle first.
 */
#include "loopback_client.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>

namespace velmora::testing {

// Port 0 lets the system choose. The probe closes on return, which frees the port for the caller.
quint16 freeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Never null, but after an error or two seconds the socket may be unconnected; sendOn then returns
// nothing.
std::unique_ptr<QTcpSocket> openConnection(quint16 port) {
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    QEventLoop loop;
    QObject::connect(socket.get(), &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        loop.exec();
    }
    return socket;
}

// Ends on close, error or timeout, so a server that keeps the connection open costs the full wait.
QByteArray sendOn(QTcpSocket& socket, const QByteArray& request, int timeoutMs) {
    if (socket.state() != QAbstractSocket::ConnectedState) {
        return {};
    }
    QByteArray received;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    socket.write(request);
    loop.exec();
    received += socket.readAll();
    return received;
}

QByteArray sendRaw(quint16 port, const QByteArray& request, int timeoutMs) {
    auto socket = openConnection(port);
    return sendOn(*socket, request, timeoutMs);
}

QByteArray getRequest(quint16 port, const QByteArray& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nUser-Agent: test-browser\r\n\r\n";
}

int statusOf(const QByteArray& response) {
    if (!response.startsWith("HTTP/1.1 ")) {
        return 0;
    }
    // The prefix is 9 characters long: "HTTP/1.1 404 Not Found" gives 404.
    return response.mid(9, 3).toInt();
}

} // namespace velmora::testing
