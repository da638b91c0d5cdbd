/*
 * Answers the preferences channel on the shared messenger, serving get, set and remove from a hash
 * in memory. The handler reads the object's public fields at each call, so a test can fill the
 * hash or flip a failure flag between two calls and the next reply follows it.
 */
#include "support/fake_preferences.h"

#include "engine/channel_names.h"
#include "engine/messenger.h"

#include <QCborMap>

namespace velmora::testing {

using engine::MethodReply;

FakePreferences::FakePreferences() {
    engine::Messenger::instance().setMethodHandler(
        QString::fromLatin1(engine::channels::kPreferences),
        [this](const engine::MethodCall& call, engine::ReplyHandler reply) {
            const QString key = call.arguments.toMap().value(QStringLiteral("key")).toString();
            if (call.method == QStringLiteral("get")) {
                // Counted before the failure check, so refused reads are included.
                ++readCount;
                if (failReads) {
                    reply(MethodReply::error(QStringLiteral("read_failed"),
                                             QStringLiteral("Preferences could not be read")));
                    return;
                }
                // An unknown key is a success with a null value, not an error.
                reply(MethodReply::success(values.value(key, QCborValue(QCborValue::Null))));
                return;
            }
            if (call.method == QStringLiteral("set") || call.method == QStringLiteral("remove")) {
                ++writeCount;
                // A refused write is counted too, but returns before it touches the stored values.
                if (failWrites) {
                    reply(MethodReply::error(QStringLiteral("write_failed"),
                                             QStringLiteral("Preferences could not be written")));
                    return;
                }
                if (call.method == QStringLiteral("set")) {
                    values.insert(key, call.arguments.toMap().value(QStringLiteral("value")));
                } else {
                    values.remove(key);
                }
                reply(MethodReply::success(true));
                return;
            }
            reply(MethodReply::notImplemented(QString::fromLatin1(engine::channels::kPreferences),
                                              call.method));
        },
        this);
}

FakePreferences::~FakePreferences() {
    // The handler captured this object's address, so an empty one must replace it before the
    // object is gone.
    engine::Messenger::instance().setMethodHandler(
        QString::fromLatin1(engine::channels::kPreferences), {});
}

} // namespace velmora::testing
