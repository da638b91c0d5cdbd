#pragma once

#include <QByteArray>
#include <QTcpSocket>

#include <memory>

namespace velmora::testing {

// A port that was free a moment ago on 127.0.0.1.
quint16 freeLoopbackPort();

// Connects to 127.0.0.1:port, sends `request` as it stands and returns what
// came back before the server closed (empty when nothing could connect).
// Runs a nested event loop, so the server under test keeps working.
QByteArray sendRaw(quint16 port, const QByteArray& request, int timeoutMs = 3000);

// A connection opened now and used later.
std::unique_ptr<QTcpSocket> openConnection(quint16 port);
QByteArray sendOn(QTcpSocket& socket, const QByteArray& request, int timeoutMs = 3000);

// "GET <target> HTTP/1.1" with Host 127.0.0.1:port.
QByteArray getRequest(quint16 port, const QByteArray& target);

int statusOf(const QByteArray& response);

} // namespace velmora::testing
