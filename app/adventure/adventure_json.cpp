/*
 * Reads stored JSON leniently and writes it back. member() yields a pointer that may be null, and
 * the value readers accept that null, so a lookup can be passed straight on. The number readers
 * take JSON numbers directly and otherwise parse the result of textForm(), so a quoted "12" still
 * counts as 12; they give nullopt when that fails too.
 */
#include "app/adventure/adventure_json.h"

#include "app/platform/bounded_json.h"
#include "app/services/history_canonical_json.h"

#include <cmath>
#include <limits>

namespace velmora::adventure_json {

using nlohmann::ordered_json;

QString textForm(const ordered_json* value) {
    if (value == nullptr || value->is_null()) {
        return {};
    }
    if (value->is_string()) {
        return QString::fromStdString(value->get<std::string>());
    }
    // Arrays and objects also get here, so a mistyped member yields its JSON text, not an empty
    // string.
    return QString::fromStdString(canonicalJson(*value));
}

// The result points into `object` and must not be used after that is changed or destroyed.
const ordered_json* member(const ordered_json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

QString textMember(const ordered_json& object, const char* key) {
    return textForm(member(object, key));
}

std::optional<double> asDouble(const ordered_json* value) {
    if (value != nullptr && value->is_number()) {
        return value->get<double>();
    }
    bool ok = false;
    const double parsed = textForm(value).toDouble(&ok);
    return ok ? std::optional(parsed) : std::nullopt;
}

std::optional<qint64> asInt(const ordered_json* value) {
    if (value != nullptr && value->is_number_integer()) {
        // An unsigned value above the signed maximum would otherwise turn negative in the
        // conversion.
        if (value->is_number_unsigned() &&
            value->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return value->get<qint64>();
    }
    if (value != nullptr && value->is_number_float()) {
        // -3.7 becomes -3. The negated range test below also rejects NaN, for which both
        // comparisons are false.
        const double truncated = std::trunc(value->get<double>());
        // Converting a real outside the integer range is undefined behaviour.
        if (!(truncated >= -9.2e18 && truncated <= 9.2e18)) {
            return std::nullopt;
        }
        return static_cast<qint64>(truncated);
    }
    bool ok = false;
    // Text must be a whole number: "12.5" in quotes gives nothing, though the bare number 12.5
    // gives 12.
    const qint64 parsed = textForm(value).toLongLong(&ok, 10);
    return ok ? std::optional(parsed) : std::nullopt;
}

std::vector<ordered_json> decodeObjectList(const std::optional<QString>& storedText) {
    std::vector<ordered_json> objects;
    if (!storedText || storedText->isEmpty()) {
        return objects;
    }
    // Kept in a variable because the string_view passed to the parser points into its bytes.
    const QByteArray utf8 = storedText->toUtf8();
    // A record holding a too-deep value is skipped; the others are kept.
    ordered_json decoded = parseBoundedJson(std::string_view(utf8.constData(), std::size_t(utf8.size())),
                                            TooDeepJson::dropTopLevelElement);
    if (!decoded.is_array()) {
        return objects; // also the discarded value of a failed parse
    }
    for (auto& element : decoded) {
        if (element.is_object()) {
            objects.push_back(std::move(element));
        }
    }
    return objects;
}

QString encodeArray(const ordered_json& array) {
    // Replacement keeps one bad character from failing the whole write.
    return QString::fromStdString(
        array.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

} // namespace velmora::adventure_json
