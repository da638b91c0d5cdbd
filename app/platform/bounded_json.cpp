#include "app/platform/bounded_json.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace velmora {

using nlohmann::ordered_json;

ordered_json parseBoundedJson(std::string_view text, TooDeepJson rule, int maxDepth) {
    // nlohmann's parser is iterative; only what it builds must stay shallow.
    // Depth below is the number of containers open around the event's value.
    const int elementDepth = rule == TooDeepJson::dropTopLevelElement ? 1 : 0;
    bool tooDeep = false;
    bool rejected = false;
    const ordered_json::parser_callback_t callback =
        [&](int depth, ordered_json::parse_event_t event, ordered_json&) {
            switch (event) {
            case ordered_json::parse_event_t::object_start:
            case ordered_json::parse_event_t::array_start:
                if (depth >= maxDepth) {
                    tooDeep = true;
                    return false; // nothing inside it is built
                }
                return true;
            case ordered_json::parse_event_t::object_end:
            case ordered_json::parse_event_t::array_end:
                if (tooDeep && depth <= elementDepth) {
                    tooDeep = false;
                    rejected = rejected || depth == 0;
                    return false;
                }
                return true;
            default:
                return true;
            }
        };
    ordered_json parsed = ordered_json::parse(text.begin(), text.end(), callback, false);
    if (rejected || tooDeep) {
        return ordered_json(ordered_json::value_t::discarded);
    }
    if (parsed.is_object()) {
        // A dropped array stays behind as a discarded member of an object.
        for (auto it = parsed.begin(); it != parsed.end();) {
            it = it->is_discarded() ? parsed.erase(it) : std::next(it);
        }
    }
    return parsed;
}

std::optional<std::int64_t> boundedJsonInteger(const ordered_json& value, std::int64_t min,
                                               std::int64_t max) {
    std::int64_t integer = 0;
    if (value.is_number_unsigned()) {
        const auto raw = value.get<std::uint64_t>();
        if (raw > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        integer = std::int64_t(raw);
    } else if (value.is_number_integer()) {
        integer = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        const double real = value.get<double>();
        // Both ends are exact doubles; the bounds are checked before the cast,
        // which is undefined for a real outside the 64-bit range.
        if (!(real >= -0x1p63 && real < 0x1p63) || std::trunc(real) != real) {
            return std::nullopt;
        }
        integer = static_cast<std::int64_t>(real);
    } else {
        return std::nullopt;
    }
    if (integer < min || integer > max) {
        return std::nullopt;
    }
    return integer;
}

} // namespace velmora
