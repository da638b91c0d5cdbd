#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace velmora {

// The key-value preferences store, reached through the preferences channel.
// A stored value of another type reads as absent. Failed reads and writes
// throw ChannelFailure to the caller.
class PreferencesStore {
public:
    static PreferencesStore& instance();

    QCoro::Task<std::optional<QString>> getString(QString key);
    QCoro::Task<std::optional<bool>> getBool(QString key);
    QCoro::Task<std::optional<qint64>> getInt(QString key);

    QCoro::Task<void> setString(QString key, QString value);
    QCoro::Task<void> setBool(QString key, bool value);
    QCoro::Task<void> setInt(QString key, qint64 value);
    QCoro::Task<void> remove(QString key);
};

} // namespace velmora
