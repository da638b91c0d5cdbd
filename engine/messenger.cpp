/*
 * Carries a call through two queued steps: the first finds and runs the handler, the second runs
 * the caller's reply callback. Arguments are copied on sending and the reply on answering. A call
 * whose handler never answers stays counted as unanswered.
 */
#include "engine/messenger.h"

#include <QMetaObject>

#include <memory>

namespace velmora::engine {

Messenger& Messenger::instance() {
    static Messenger messenger;
    return messenger;
}

Messenger::Messenger(QObject* parent) : QObject(parent) {}

void Messenger::setMethodHandler(const QString& channel, MethodHandler handler, QObject* context) {
    if (!handler) {
        _handlers.remove(channel);
        return;
    }
    // The flag is stored because a null QPointer alone cannot tell "no context given" from
    // "context destroyed".
    _handlers.insert(channel, Entry{std::move(handler), context, context != nullptr});
}

bool Messenger::hasHandler(const QString& channel) const {
    const auto it = _handlers.constFind(channel);
    return it != _handlers.constEnd() && (!it->hasContext || it->context);
}

void Messenger::invokeMethod(const QString& channel, const QString& method,
                             const QCborValue& arguments, ReplyHandler onReply) {
    MethodCall call{method, copyMessage(arguments)};
    // Guards against a handler that answers twice or never copies its reply.
    auto answered = std::make_shared<bool>(false);
    ++_unanswered;
    auto deliver = [this, answered, onReply = std::move(onReply)](MethodReply reply) {
        if (*answered) {
            return;
        }
        *answered = true;
        QMetaObject::invokeMethod(
            this,
            [this, onReply, reply = reply.copied()]() {
                --_unanswered;
                onReply(reply);
            },
            Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(
        this,
        [this, channel, call = std::move(call), deliver = std::move(deliver)]() mutable {
            // Looked up on delivery, so a handler installed after the call was sent can still
            // receive it.
            const auto it = _handlers.constFind(channel);
            if (it == _handlers.constEnd() || (it->hasContext && !it->context)) {
                deliver(MethodReply::notImplemented(channel, call.method));
                return;
            }
            // Copied out because the handler may replace or remove its own entry while it runs.
            const MethodHandler handler = it->handler;
            handler(call, deliver);
        },
        Qt::QueuedConnection);
}

} // namespace velmora::engine
