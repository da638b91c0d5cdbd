#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

namespace velmora {

// The head of one HTTP/1.x request as it arrived on the loopback redirect
// server, read strictly: CRLF line ends, an origin-form target of visible
// ASCII, token header names, no folded lines, no control characters, and a
// bounded size. The body is never read.
struct LoopbackHttpRequest {
    enum class Status { Incomplete, Complete, Malformed, TooLarge };

    // Larger heads are refused before they are parsed.
    static constexpr qsizetype kMaxHeadBytes = 16384;
    static constexpr int kMaxHeaderLines = 64;

    QByteArray method;
    QByteArray target; // as sent, percent-encoded
    QByteArray path;   // the target up to '?' or '#'
    QByteArray query;  // between '?' and '#', without either
    bool hasQuery = false;
    bool hasFragment = false;
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
    bool declaresBody = false; // Content-Length above 0, or any Transfer-Encoding

    QList<QByteArray> headerValues(const QByteArray& lowerName) const;

    // Parses the head at the start of `buffer`. Complete fills `request`.
    static Status parse(const QByteArray& buffer, LoopbackHttpRequest* request);
};

} // namespace velmora
