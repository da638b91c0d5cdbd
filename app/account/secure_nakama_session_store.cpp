/*
 * Stores one session under a fixed key by sending read, write and delete calls over the
 * secure-storage channel. The calls share one helper that turns channel failures into the storage
 * exception, so callers need not know the channel's error type.
 */
#include "app/account/secure_nakama_session_store.h"

#include "app/account/nakama_session_envelope.h"
#include "app/account/nakama_session_storage_exception.h"
#include "app/platform/channel_client.h"
#include "app/platform/channel_failure.h"
#include "app/platform/errors.h"
#include "engine/channel_names.h"

#include <QCborMap>

namespace velmora {
namespace {

const QString kChannel = QString::fromLatin1(engine::channels::kSecureStorage);

QCborMap keyArguments() {
    QCborMap arguments;
    arguments[QStringLiteral("key")] = SecureNakamaSessionStore::kSessionKey;
    return arguments;
}

// Parameters are taken by value so that the coroutine owns them however long the channel takes to
// answer.
QCoro::Task<QCborValue> call(QString method, QCborMap arguments) {
    try {
        co_return co_await invokeChannel(kChannel, std::move(method), std::move(arguments));
    } catch (const ChannelFailure&) {
        throw NakamaSessionStorageException();
    }
}

} // namespace

QCoro::Task<std::optional<NakamaSession>> SecureNakamaSessionStore::read() {
    const QCborValue stored = co_await call(kReadMethod, keyArguments());
    if (stored.isNull() || stored.isUndefined()) {
        co_return std::nullopt;
    }
    if (stored.isString()) {
        try {
            co_return NakamaSessionEnvelope::decode(stored.toString());
        } catch (const FormatError&) {
        }
    }
    // Reached for a value that is not text or does not decode. The delete stands after the handler
    // because co_await is not allowed inside a catch block. If the delete fails, read raises the
    // storage exception instead of reporting none.
    co_await call(kDeleteMethod, keyArguments());
    co_return std::nullopt;
}

QCoro::Task<void> SecureNakamaSessionStore::write(NakamaSession session) {
    QCborMap arguments = keyArguments();
    arguments[QStringLiteral("value")] = NakamaSessionEnvelope::encode(session);
    co_await call(kWriteMethod, std::move(arguments));
}

QCoro::Task<void> SecureNakamaSessionStore::clear() {
    co_await call(kDeleteMethod, keyArguments());
}

} // namespace velmora
