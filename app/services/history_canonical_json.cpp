/*
 * Serialises a JSON value to a fixed byte form by walking it with its own stack. Containers and
 * separators are written by the loop in canonicalJson(), strings and object keys go through
 * appendString(), and other scalars are left to the library's dump().
 */
#include "app/services/history_canonical_json.h"

#include <vector>

namespace velmora {
namespace {

void appendString(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char raw : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the c < 0x20
        // test below; the cast keeps it out of the escapes.
        const auto c = static_cast<unsigned char>(raw);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out += raw;
            }
        }
    }
    out += '"';
}

} // namespace

std::string canonicalJson(const nlohmann::ordered_json& value) {
    // An explicit stack instead of recursion: no value, however deep, can
    // exhaust the call stack here.
    struct Open {
        // Points into the caller's value, which must stay unchanged during the walk.
        const nlohmann::ordered_json* container;
        nlohmann::ordered_json::const_iterator next;
    };
    std::string out;
    std::vector<Open> open;
    const nlohmann::ordered_json* pending = &value;
    // Each turn writes the pending value, if there is one, then advances the innermost open
    // container by one step. For {"a":[1,2]} the stack grows to two, and each closing bracket pops
    // one level.
    for (;;) {
        if (pending != nullptr) {
            if (pending->is_structured()) {
                out += pending->is_object() ? '{' : '[';
                open.push_back({pending, pending->cbegin()});
            } else if (pending->is_string()) {
                appendString(out, pending->get_ref<const std::string&>());
            } else {
                out += pending->dump();
            }
            pending = nullptr;
        }
        if (open.empty()) {
            return out;
        }
        Open& top = open.back();
        if (top.next == top.container->cend()) {
            out += top.container->is_object() ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (top.next != top.container->cbegin()) {
            out += ',';
        }
        if (top.container->is_object()) {
            appendString(out, top.next.key());
            out += ':';
        }
        pending = &*top.next;
        // Advance now: the next turn may push onto the stack, which can move its elements and
        // leave top dangling.
        ++top.next;
    }
}

} // namespace velmora
