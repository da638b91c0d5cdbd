#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace velmora::adventure_json {

// Lenient readers shared by the adventure records: a stored value of the
// wrong kind falls back instead of failing.

// The value's usual rendering: a string as it is, a number or boolean as
// written in JSON; empty for a missing (nullptr) or null value.
QString textForm(const nlohmann::ordered_json* value);
// The member's text form; empty when the key is missing or null.
QString textMember(const nlohmann::ordered_json& object, const char* key);
const nlohmann::ordered_json* member(const nlohmann::ordered_json& object, const char* key);

// A number as a real; anything else parsed from its text form.
std::optional<double> asDouble(const nlohmann::ordered_json* value);
// A number truncated toward zero; anything else parsed from its text form as a
// decimal integer. Values outside the 64-bit range give nothing.
std::optional<qint64> asInt(const nlohmann::ordered_json* value);

// The JSON objects of a stored array, in order. Missing, empty or undecodable
// text, or a value that is not an array, gives an empty list; elements of
// other kinds are skipped.
std::vector<nlohmann::ordered_json> decodeObjectList(const std::optional<QString>& storedText);

// The compact JSON text of an array of objects, as stored.
QString encodeArray(const nlohmann::ordered_json& array);

} // namespace velmora::adventure_json
