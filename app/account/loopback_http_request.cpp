/*
 * Parses the head of one HTTP/1.x request from the bytes gathered so far and says whether it is
 * complete, incomplete, too large or malformed. parse() looks for the blank line, checks the
 * limits, then takes the request line and each header in turn, rejecting the whole request at the
 * first line that breaks the grammar. A body is not read, only noted as declared.
 */
#include "app/account/loopback_http_request.h"

namespace velmora {
namespace {

bool isTokenChar(char c) {
    static constexpr char kSpecials[] = "!#$%&'*+-.^_`|~";
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c != '\0' && std::char_traits<char>::find(kSpecials, sizeof(kSpecials) - 1, c));
}

bool isToken(const QByteArray& text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const char c : text) {
        if (!isTokenChar(c)) {
            return false;
        }
    }
    return true;
}

bool isVisibleAscii(const QByteArray& text) {
    for (const char c : text) {
        // Holds whether char is signed or not: a byte from 0x80 up is either negative, and so
        // below 0x21, or above 0x7e.
        if (c < 0x21 || c > 0x7e) {
            return false;
        }
    }
    return true;
}

// Field values may hold spaces and tabs, never other control characters.
bool isFieldValue(const QByteArray& text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f) {
            return false;
        }
    }
    return true;
}

bool parseRequestLine(const QByteArray& line, LoopbackHttpRequest* request) {
    // Two spaces in a row give an empty extra part, so requiring 3 parts also requires single
    // spaces.
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || parts.at(0).size() > 16 || !isToken(parts.at(0))) {
        return false;
    }
    if (parts.at(2) != "HTTP/1.1" && parts.at(2) != "HTTP/1.0") {
        return false;
    }
    const QByteArray& target = parts.at(1);
    // Only a target in path form passes; a full URL or "*" does not start with a slash.
    if (!target.startsWith('/') || !isVisibleAscii(target)) {
        return false;
    }
    request->method = parts.at(0);
    request->target = target;
    // The fragment is cut off before the query is sought: "/callback?code=a#x" gives the path
    // "/callback" and the query "code=a", while in "/a#b?c" the question mark belongs to the
    // fragment and there is no query.
    const qsizetype hash = target.indexOf('#');
    request->hasFragment = hash >= 0;
    const QByteArray beforeFragment = hash >= 0 ? target.left(hash) : target;
    const qsizetype question = beforeFragment.indexOf('?');
    request->hasQuery = question >= 0;
    request->path = question >= 0 ? beforeFragment.left(question) : beforeFragment;
    request->query = question >= 0 ? beforeFragment.mid(question + 1) : QByteArray();
    return true;
}

bool parseContentLength(const QByteArray& value, bool* declaresBody) {
    // Eighteen digits always fit a 64-bit integer, so the conversion below cannot overflow. A
    // repeated header can only add a body: 5 followed by 0 still declares one.
    if (value.isEmpty() || value.size() > 18) {
        return false;
    }
    for (const char c : value) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    *declaresBody = *declaresBody || value.toLongLong() > 0;
    return true;
}

} // namespace

QList<QByteArray> LoopbackHttpRequest::headerValues(const QByteArray& lowerName) const {
    QList<QByteArray> values;
    for (const auto& [name, value] : headers) {
        if (name == lowerName) {
            values << value;
        }
    }
    return values;
}

LoopbackHttpRequest::Status LoopbackHttpRequest::parse(const QByteArray& buffer,
                                                       LoopbackHttpRequest* request) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        // No blank line yet: more bytes may complete the head, unless the limit is already passed.
        return buffer.size() > kMaxHeadBytes ? Status::TooLarge : Status::Incomplete;
    }
    if (end + 4 > kMaxHeadBytes) {
        return Status::TooLarge;
    }
    const QByteArray head = buffer.left(end);
    // A bare CR or LF inside the head is a smuggling attempt, not a line end.
    const QList<QByteArray> lines = head.split('\n');
    // The request line is not counted as a header, hence the minus one.
    if (lines.size() - 1 > kMaxHeaderLines) {
        return Status::TooLarge;
    }
    // Filled apart from the caller's object, which therefore stays unchanged unless the status is
    // Complete.
    LoopbackHttpRequest parsed;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        // The head was cut before its final CRLF pair, so every line but the last still ends in a
        // CR, which is required and removed here.
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r')) {
                return Status::Malformed;
            }
            line.chop(1);
        }
        if (line.contains('\r')) {
            return Status::Malformed;
        }
        if (i == 0) {
            if (!parseRequestLine(line, &parsed)) {
                return Status::Malformed;
            }
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // Rejects a line without a colon and one with an empty name. A space before the colon or
        // at the start of a folded line fails isToken() below.
        if (colon <= 0) {
            return Status::Malformed;
        }
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (!isToken(name) || !isFieldValue(value)) {
            return Status::Malformed;
        }
        if (name == "content-length" && !parseContentLength(value, &parsed.declaresBody)) {
            return Status::Malformed;
        }
        // Whatever its value, this header announces a body.
        if (name == "transfer-encoding") {
            parsed.declaresBody = true;
        }
        parsed.headers.append({name, value});
    }
    *request = std::move(parsed);
    return Status::Complete;
}

} // namespace velmora
