#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <optional>

namespace velmora {

// Received JSON is read with a nesting limit: the parser keeps its own stack,
// but a reply nested thousands deep is refused rather than built.
inline constexpr int kMaxReceivedJsonDepth = 32;

// The parsed value, or none when the text is no JSON or nests deeper than
// `maxDepth` (a scalar has depth 0, an object of scalars depth 1).
std::optional<nlohmann::ordered_json> parseBoundedJson(const QByteArray& bytes,
                                                       int maxDepth = kMaxReceivedJsonDepth);

// An integer member inside [minimum, maximum]; none for any other value
// (missing, fractional, out of range, not a number).
std::optional<qint64> boundedInteger(const nlohmann::ordered_json& object, const char* key,
                                     qint64 minimum, qint64 maximum);

} // namespace velmora
