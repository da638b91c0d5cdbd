#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace velmora {

// The credential of this installation's guest player under
// `nakama_guest_device_credential_v2`. Until the first rotation the device id
// stands in for it. The device id source and the UUID maker are handed in so
// the account layer stays below the services.
class NakamaGuestCredential {
public:
    static inline const QString kCredentialKey = QStringLiteral("nakama_guest_device_credential_v2");

    using DeviceIdSource = std::function<QCoro::Task<QString>()>;
    using CredentialMaker = std::function<QString()>;

    NakamaGuestCredential(DeviceIdSource deviceId, CredentialMaker makeCredential);

    QCoro::Task<QString> get();
    // Stores a fresh credential; the state error "The replacement guest
    // credential was not stored" leaves the cached one as it was.
    QCoro::Task<void> rotate();

    static bool valid(const QString& credential);

private:
    DeviceIdSource _deviceId;
    CredentialMaker _makeCredential;
    std::optional<QString> _cached;
};

} // namespace velmora
