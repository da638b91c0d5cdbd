/*
 * Two readers for JSON that comes from outside. parseBoundedJson turns text into a value tree and
 * boundedInteger then takes single numbers out of it. Both answer bad input with an empty
 * optional, so a caller tests one result and needs no exception handling for malformed text.
 */
#include "app/account/bounded_json.h"

namespace velmora {

std::optional<nlohmann::ordered_json> parseBoundedJson(const QByteArray& bytes, int maxDepth) {
    bool tooDeep = false;
    const auto callback = [&](int depth, nlohmann::ordered_json::parse_event_t event,
                              nlohmann::ordered_json&) {
        using Event = nlohmann::ordered_json::parse_event_t;
        // The depth passed for a start event counts the containers already open, so the outermost
        // one reports 0. With maxDepth 1, {"a":1} passes, while the array in {"a":[]} starts at
        // depth 1 and is refused.
        if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth) {
            tooDeep = true;
        }
        return !tooDeep;
    };
    try {
        nlohmann::ordered_json value = nlohmann::ordered_json::parse(
            bytes.constData(), bytes.constData() + bytes.size(), callback);
        // A callback that returns false only discards values and raises no exception, so without
        // this test a refused document would come back as a JSON null.
        if (tooDeep) {
            return std::nullopt;
        }
        return value;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<qint64> boundedInteger(const nlohmann::ordered_json& object, const char* key,
                                     qint64 minimum, qint64 maximum) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto member = object.find(key);
    if (member == object.end()) {
        return std::nullopt;
    }
    if (member->is_number_integer()) {
        const bool isUnsigned = member->is_number_unsigned();
        // Compared while still unsigned, because 9223372036854775808 would turn negative in the
        // cast below.
        if (isUnsigned && member->get<std::uint64_t>() > static_cast<std::uint64_t>(maximum)) {
            return std::nullopt;
        }
        const qint64 value = isUnsigned ? static_cast<qint64>(member->get<std::uint64_t>())
                                        : member->get<std::int64_t>();
        if (value >= minimum && value <= maximum) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace velmora
