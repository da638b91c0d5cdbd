/*
 * Scans JSON text once, without recursion, tracking bracket depth and string state, and cuts the
 * top-level object into members at its own commas. Members that went too deep are left out and the
 * rest are joined again. Input in which nothing was dropped, or whose brackets do not close, is
 * handed back as it came.
 */
#include "shell/plugins/json_depth_filter.h"

#include <QByteArrayList>

namespace velmora::shell {

// With maxDepth 2, {"a":1,"b":[[2]],"c":3} reaches depth 3 inside b, so the result is
// {"a":1,"c":3}.
QByteArray dropTooDeepMembers(const QByteArray& json, int maxDepth) {
    QByteArrayList kept;
    bool droppedAny = false;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    qsizetype memberStart = -1;
    bool memberTooDeep = false;
    const auto endMember = [&](qsizetype end) {
        const QByteArray member = json.mid(memberStart, end - memberStart);
        if (memberTooDeep) {
            droppedAny = true;
        } else if (!member.trimmed().isEmpty()) {
            kept << member;
        }
        memberTooDeep = false;
        memberStart = end + 1;
    };
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        // Brackets and commas inside a string are text, and an escaped quote must not end it.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '{':
        case '[':
            ++depth;
            if (depth == 1) {
                if (c != '{' || memberStart >= 0) {
                    return json;
                }
                memberStart = i + 1;
            } else if (depth > maxDepth) {
                // The flag stays set until the member ends, even after the depth falls again.
                memberTooDeep = true;
            }
            break;
        case '}':
        case ']':
            if (depth == 1) {
                endMember(i);
                if (!droppedAny) {
                    return json;
                }
                // The tail from the closing bracket on is kept, so trailing bytes still reach the
                // parser.
                return '{' + kept.join(',') + json.mid(i);
            }
            if (--depth < 1) {
                return json;
            }
            break;
        case ',':
            if (depth == 1) {
                endMember(i);
            }
            break;
        default:
            break;
        }
    }
    return json; // unterminated: the reader refuses it
}

} // namespace velmora::shell
