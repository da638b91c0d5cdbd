/*
 * Reads and writes typed preferences by sending messages over one platform channel. The public
 * methods convert between Qt types and QCborValue, while the two local helpers pack the arguments
 * into a CBOR map and await the channel. A getter checks the type of the reply before unpacking
 * it, so a caller can tell an absent value from false or 0. The object holds no data of its own,
 * so nothing is cached between calls.
 */
#include "app/platform/preferences_store.h"

#include "app/platform/channel_client.h"
#include "engine/channel_names.h"

#include <QCborMap>

namespace velmora {
namespace {

const QString kChannel = QString::fromLatin1(engine::channels::kPreferences);

// The reference stays valid because the getters co_await this at once, with the key held in their
// own frame.
QCoro::Task<QCborValue> get(const QString& key) {
    QCborMap args;
    args[QStringLiteral("key")] = key;
    co_return co_await invokeChannel(kChannel, QStringLiteral("get"), args);
}

QCoro::Task<void> set(const QString& key, QCborValue value) {
    QCborMap args;
    args[QStringLiteral("key")] = key;
    args[QStringLiteral("value")] = std::move(value);
    co_await invokeChannel(kChannel, QStringLiteral("set"), args);
}

} // namespace

PreferencesStore& PreferencesStore::instance() {
    static PreferencesStore store;
    return store;
}

QCoro::Task<std::optional<QString>> PreferencesStore::getString(QString key) {
    const QCborValue value = co_await get(key);
    if (!value.isString()) {
        co_return std::nullopt;
    }
    co_return value.toString();
}

QCoro::Task<std::optional<bool>> PreferencesStore::getBool(QString key) {
    const QCborValue value = co_await get(key);
    if (!value.isBool()) {
        co_return std::nullopt;
    }
    co_return value.toBool();
}

QCoro::Task<std::optional<qint64>> PreferencesStore::getInt(QString key) {
    const QCborValue value = co_await get(key);
    // A CBOR double is not an integer, so a stored 3.0 reads as absent.
    if (!value.isInteger()) {
        co_return std::nullopt;
    }
    co_return value.toInteger();
}

QCoro::Task<void> PreferencesStore::setString(QString key, QString value) {
    co_await set(key, QCborValue(value));
}

QCoro::Task<void> PreferencesStore::setBool(QString key, bool value) {
    co_await set(key, QCborValue(value));
}

QCoro::Task<void> PreferencesStore::setInt(QString key, qint64 value) {
    co_await set(key, QCborValue(value));
}

QCoro::Task<void> PreferencesStore::remove(QString key) {
    QCborMap args;
    args[QStringLiteral("key")] = key;
    co_await invokeChannel(kChannel, QStringLiteral("remove"), args);
}

} // namespace velmora
