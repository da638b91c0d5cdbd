/*
 * Encodes the payload of an RPC for the game server and bounds and decodes its reply. On the way
 * out the payload object becomes compact text, which is then wrapped as a JSON string. On the way
 * in the reply text is measured, parsed and required to be an object.
 */
#include "app/account/nakama_rpc.h"

#include "app/platform/bounded_json.h"
#include "app/platform/errors.h"

#include <QRegularExpression>

namespace velmora {

bool validNakamaRpcId(const QString& id) {
    static const QRegularExpression pattern(QStringLiteral("^[a-z][a-z0-9_]{2,63}$"));
    return pattern.match(id).hasMatch();
}

qsizetype nakamaRpcReplyLimit(const QString& id) {
    return id == QLatin1String("app_velmora_cloud_state_read") ? kMaxNakamaCloudStateReplyBytes
                                                               : kMaxNakamaRpcReplyBytes;
}

QByteArray nakamaRpcPayloadText(const std::optional<nlohmann::ordered_json>& payload) {
    if (!payload) {
        return QByteArrayLiteral("{}");
    }
    if (!payload->is_object()) {
        throw ArgumentError("payload", "A Nakama RPC payload is a JSON object");
    }
    // dump throws on text that is not valid UTF-8; callers get an ArgumentError instead of the
    // library's exception.
    try {
        return QByteArray::fromStdString(payload->dump());
    } catch (const nlohmann::json::exception&) {
        throw ArgumentError("payload", "A Nakama RPC payload holds valid UTF-8 text only");
    }
}

// The second dump quotes and escapes the first: {"a":1} becomes "{\"a\":1}".
QByteArray nakamaRpcWirePayload(const std::optional<nlohmann::ordered_json>& payload) {
    return QByteArray::fromStdString(
        nlohmann::ordered_json(nakamaRpcPayloadText(payload).toStdString()).dump());
}

nlohmann::ordered_json parseNakamaRpcReply(const std::optional<QString>& reply, qsizetype limit) {
    if (!reply) {
        throw FormatError("Nakama RPC returned an invalid response");
    }
    const QByteArray bytes = reply->toUtf8();
    // The limit counts UTF-8 bytes, not characters: a euro sign counts three.
    if (bytes.size() > limit) {
        throw FormatError("Nakama RPC returned an invalid response");
    }
    nlohmann::ordered_json value =
        parseBoundedJson(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                         TooDeepJson::rejectDocument, kMaxReceivedJsonDepth);
    // Tested before is_object, which a discarded value would also fail, to keep its own message.
    if (value.is_discarded()) {
        throw FormatError("Invalid JSON text");
    }
    if (!value.is_object()) {
        throw FormatError("Nakama RPC returned an invalid response");
    }
    return value;
}

} // namespace velmora
