#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

namespace velmora {

// One request of the account layer: method, address, header fields in order
// and the body (empty for none).
struct AccountHttpRequest {
    QByteArray method;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

} // namespace velmora
