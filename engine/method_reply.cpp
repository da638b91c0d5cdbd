/*
 * Builds the three kinds of reply and copies message values by encoding them to CBOR and decoding
 * them again. Each factory starts from an empty reply and fills only the fields of its kind, so
 * the others stay at their defaults.
 */
#include "engine/method_reply.h"

namespace velmora::engine {

MethodReply MethodReply::success(QCborValue value) {
    MethodReply reply;
    reply._kind = Kind::Success;
    reply._value = std::move(value);
    return reply;
}

MethodReply MethodReply::error(QString code, QString message, QCborValue details) {
    MethodReply reply;
    reply._kind = Kind::Error;
    reply._errorCode = std::move(code);
    reply._errorMessage = std::move(message);
    reply._details = std::move(details);
    return reply;
}

// Carries a code and message as an error does, so callers can report both alike.
MethodReply MethodReply::notImplemented(const QString& channel, const QString& method) {
    MethodReply reply;
    reply._kind = Kind::NotImplemented;
    reply._errorCode = QStringLiteral("not_implemented");
    reply._errorMessage =
        QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel);
    return reply;
}

MethodReply MethodReply::copied() const {
    MethodReply reply = *this;
    reply._value = copyMessage(_value);
    reply._details = copyMessage(_details);
    return reply;
}

QCborValue copyMessage(const QCborValue& value) {
    // Unset values, such as the details of a successful reply, skip the round trip.
    if (value.isUndefined()) {
        return value;
    }
    return QCborValue::fromCbor(value.toCbor());
}

} // namespace velmora::engine
