#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace velmora {

// The limits and wire form of one JSON RPC to the game server.
inline constexpr qsizetype kMaxNakamaRpcRequestBytes = 307200;
inline constexpr qsizetype kMaxNakamaRpcReplyBytes = 262144;
inline constexpr qsizetype kMaxNakamaCloudStateReplyBytes = 4194304;

// Three to 64 characters: a lower-case letter, then lower-case letters,
// digits and underscores.
bool validNakamaRpcId(const QString& id);

// The reply limit for an identifier.
qsizetype nakamaRpcReplyLimit(const QString& id);

// The payload's compact JSON text (the empty object for none), JSON-encoded
// once more: the body the server reads is a JSON string.
QByteArray nakamaRpcWirePayload(const std::optional<nlohmann::ordered_json>& payload);

// The payload's compact JSON text; ArgumentError "payload" for anything but
// an object.
QByteArray nakamaRpcPayloadText(const std::optional<nlohmann::ordered_json>& payload);

// The reply object; FormatError "Nakama RPC returned an invalid response" for
// none, an oversized text or anything but an object, and the JSON reader's
// own "Invalid JSON text" for text that does not parse (or nests too deep).
nlohmann::ordered_json parseNakamaRpcReply(const std::optional<QString>& reply, qsizetype limit);

} // namespace velmora
