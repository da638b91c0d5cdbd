#pragma once

#include "engine/export.h"

#include <QCborValue>
#include <QString>

#include <functional>

namespace velmora::engine {

// One call on a named channel. Arguments cross the channel as a copy.
struct MethodCall {
    QString method;
    QCborValue arguments;
};

// The answer to a call: a value, an error with a code, or "not implemented"
// when nothing handles the channel or the method.
class VELMORA_ENGINE_EXPORT MethodReply {
public:
    enum class Kind { Success, Error, NotImplemented };

    static MethodReply success(QCborValue value = {});
    static MethodReply error(QString code, QString message, QCborValue details = {});
    static MethodReply notImplemented(const QString& channel, const QString& method);

    Kind kind() const { return _kind; }
    bool isSuccess() const { return _kind == Kind::Success; }
    const QCborValue& value() const { return _value; }
    const QString& errorCode() const { return _errorCode; }
    const QString& errorMessage() const { return _errorMessage; }
    const QCborValue& errorDetails() const { return _details; }

    // Deep copy through the wire form, so neither side keeps the other's data.
    MethodReply copied() const;

private:
    Kind _kind = Kind::Success;
    QCborValue _value;
    QString _errorCode;
    QString _errorMessage;
    QCborValue _details;
};

using ReplyHandler = std::function<void(MethodReply)>;
using MethodHandler = std::function<void(const MethodCall&, ReplyHandler)>;

// Deep copy of a message value (encode and decode), used at every crossing.
VELMORA_ENGINE_EXPORT QCborValue copyMessage(const QCborValue& value);

} // namespace velmora::engine
