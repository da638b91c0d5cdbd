#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// No stored or received JSON of ours nests anywhere near this deep; a deeper
// value is damage (or an attack on the stack of every recursive walk over it),
// so readers treat it as an invalid value.
inline constexpr int kMaxJsonDepth = 64;

// Replies of the game server and the account service are flat records; they
// are held to a tighter limit.
inline constexpr int kMaxReceivedJsonDepth = 32;

// What a too-deep value takes down with it.
enum class TooDeepJson {
    // The whole document is invalid.
    rejectDocument,
    // Only the element of the top-level array or object that holds it is
    // dropped, so one damaged record does not cost its neighbours.
    dropTopLevelElement,
};

// Parses `text` without building anything nested deeper than `maxDepth`
// (a scalar has depth 0, an object of scalars depth 1). Malformed text, or a
// too-deep value under rejectDocument, gives the discarded value
// (is_discarded()); nothing throws.
nlohmann::ordered_json parseBoundedJson(std::string_view text,
                                        TooDeepJson rule = TooDeepJson::rejectDocument,
                                        int maxDepth = kMaxJsonDepth);

// An integral number within [min, max]: an integer, or a real with no
// fraction. Anything else (a fraction, a value out of range, not a number)
// gives nothing, so no caller ever converts an out-of-range real.
std::optional<std::int64_t> boundedJsonInteger(const nlohmann::ordered_json& value,
                                               std::int64_t min, std::int64_t max);

} // namespace velmora
