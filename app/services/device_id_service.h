#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace velmora {

// Random UUID version 4 text from the secure random source.
QString makeUuid4();

// The per-installation device id under `device_id_v1`. Each instance caches
// the id it read; all instances share the key.
class DeviceIdService {
public:
    static inline const QString kDeviceIdKey = QStringLiteral("device_id_v1");

    QCoro::Task<QString> get();

private:
    std::optional<QString> _cached;
};

} // namespace velmora
