#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

namespace velmora {

// A complete HTTP response of the account layer: status, header fields as
// received, and the whole body.
struct AccountHttpResponse {
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first value of a header field; names compare case-insensitively.
    std::optional<QByteArray> header(const QByteArray& name) const {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }
};

} // namespace velmora
