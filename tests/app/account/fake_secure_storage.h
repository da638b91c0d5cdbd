/*
 * Stands in for the platform keyring by taking over one channel of the shared messenger and
 * answering its read, write and delete calls from a hash. A call is logged first, then the fail
 * switch is tested, then the stall switch, and only after that are the stored values touched. A
 * stalled read parks its reply handler in a list until timeOutStalledReads answers it with an
 * error.
 */
#pragma once

#include "app/account/secure_nakama_session_store.h"
#include "engine/channel_names.h"
#include "engine/messenger.h"

#include <QCborMap>
#include <QHash>
#include <QObject>

#include <utility>

namespace velmora::testing {

// In-memory answer to the secure-storage channel for the fixture's lifetime.
class FakeSecureStorage : public QObject {
public:
    FakeSecureStorage() {
        engine::Messenger::instance().setMethodHandler(
            channel(),
            [this](const engine::MethodCall& call, engine::ReplyHandler reply) {
                const QCborMap args = call.arguments.toMap();
                const QString key = args.value(QStringLiteral("key")).toString();
                calls << call.method;
                // Tested before the method is looked at, so a failing write or delete leaves the
                // values unchanged while the call still shows up in the log.
                if (fail) {
                    reply(engine::MethodReply::error(QStringLiteral("keychain"),
                                                     QStringLiteral("Secret Service unavailable")));
                    return;
                }
                if (call.method == SecureNakamaSessionStore::kReadMethod && stallReads) {
                    stalled << reply;
                    return;
                }
                if (call.method == SecureNakamaSessionStore::kReadMethod) {
                    // A key that was never written reads as a successful null, not as an error.
                    reply(engine::MethodReply::success(
                        values.value(key, QCborValue(QCborValue::Null))));
                } else if (call.method == SecureNakamaSessionStore::kWriteMethod) {
                    values.insert(key, args.value(QStringLiteral("value")));
                    reply(engine::MethodReply::success(true));
                } else if (call.method == SecureNakamaSessionStore::kDeleteMethod) {
                    values.remove(key);
                    reply(engine::MethodReply::success(true));
                } else {
                    reply(engine::MethodReply::notImplemented(channel(), call.method));
                }
            },
            this);
    }
    // The handler holds this, so it is replaced by an empty one before the members it uses go
    // away.
    ~FakeSecureStorage() override { engine::Messenger::instance().setMethodHandler(channel(), {}); }

    static QString channel() { return QString::fromLatin1(engine::channels::kSecureStorage); }

    QHash<QString, QCborValue> values;
    QStringList calls;
    bool fail = false;
    // Reads get no answer (a Secret Service that hangs); kept to stay pending.
    bool stallReads = false;
    QList<engine::ReplyHandler> stalled;

    // The stalled reads fail late, as a hung Secret Service's calls time out:
    // every call is answered once, so no awaiting chain is left suspended.
    void timeOutStalledReads() {
        // The list is emptied before the first reply goes out, so a read that stalls again from
        // within a reply joins a new list and cannot disturb this loop.
        for (const engine::ReplyHandler& reply : std::exchange(stalled, {})) {
            reply(engine::MethodReply::error(QStringLiteral("keychain"),
                                             QStringLiteral("Secret Service timed out")));
        }
    }
};

} // namespace velmora::testing
