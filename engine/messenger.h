#pragma once

#include "engine/export.h"
#include "engine/method_reply.h"

#include <QHash>
#include <QObject>
#include <QPointer>

namespace velmora::engine {

// Named method channels between the App library and the shell's plugins.
// Calls and replies are always delivered later on the event loop, and their
// payloads are copied, so neither side sees the other's memory.
class VELMORA_ENGINE_EXPORT Messenger : public QObject {
    Q_OBJECT

public:
    // The process-wide messenger; lives in the engine library, so the shell and
    // App see the same one.
    static Messenger& instance();

    explicit Messenger(QObject* parent = nullptr);

    // Installs (or, with an empty handler, removes) the handler of a channel.
    // The handler is dropped when `context` is destroyed.
    void setMethodHandler(const QString& channel, MethodHandler handler,
                          QObject* context = nullptr);
    bool hasHandler(const QString& channel) const;

    // Sends a call; `onReply` runs exactly once on this thread's event loop.
    void invokeMethod(const QString& channel, const QString& method, const QCborValue& arguments,
                      ReplyHandler onReply);
    // Calls sent whose reply has not run yet.
    int unansweredCalls() const { return _unanswered; }

private:
    struct Entry {
        MethodHandler handler;
        QPointer<QObject> context;
        bool hasContext = false;
    };
    QHash<QString, Entry> _handlers;
    int _unanswered = 0;
};

} // namespace velmora::engine
