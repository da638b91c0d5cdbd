#include "app/account/nakama_guest_credential.h"

#include "app/platform/channel_failure.h"
#include "app/platform/errors.h"
#include "app/platform/preferences_store.h"

#include <QRegularExpression>

namespace velmora {

NakamaGuestCredential::NakamaGuestCredential(DeviceIdSource deviceId, CredentialMaker makeCredential)
    : _deviceId(std::move(deviceId)), _makeCredential(std::move(makeCredential)) {}

bool NakamaGuestCredential::valid(const QString& credential) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f-]{36}$"));
    return pattern.match(credential).hasMatch();
}

// co_return of a plain lvalue would move it out (QCoro's forwarding
// return_value), so cached values are returned as explicit copies.
QCoro::Task<QString> NakamaGuestCredential::get() {
    if (_cached) {
        co_return QString(*_cached);
    }
    const std::optional<QString> stored =
        co_await PreferencesStore::instance().getString(kCredentialKey);
    if (!stored) {
        // Not written under the credential key: the first rotation does that.
        const QString deviceId = co_await _deviceId();
        if (_cached) {
            co_return QString(*_cached);
        }
        // A damaged device id is never sent as a credential: this installation
        // gets a credential of its own instead.
        if (!valid(deviceId)) {
            co_await rotate();
            co_return QString(*_cached);
        }
        _cached = deviceId;
        co_return QString(*_cached);
    }
    if (!valid(*stored)) {
        co_await rotate();
        co_return QString(*_cached);
    }
    _cached = *stored;
    co_return QString(*_cached);
}

QCoro::Task<void> NakamaGuestCredential::rotate() {
    const QString credential = _makeCredential();
    try {
        co_await PreferencesStore::instance().setString(kCredentialKey, credential);
    } catch (const ChannelFailure&) {
        throw StateError("The replacement guest credential was not stored");
    }
    _cached = credential;
}

} // namespace velmora
