/*
 * Hands out one device id per installation: get() answers from its cache, then from the
 * preferences store, and otherwise makes a random UUID, tries to store it and caches it whether or
 * not the write worked.
 */
#include "app/services/device_id_service.h"

#include "app/platform/channel_failure.h"
#include "app/platform/preferences_store.h"

#include <QRandomGenerator>

#include <array>

namespace velmora {

QString makeUuid4() {
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Splits each word low byte first: byte 5 is bits 8 to 15 of word 1.
        bytes[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
    }
    // Version 4 goes in the high nibble of byte 6 (0xAB becomes 0x4B), the variant in the top two
    // bits of byte 8 (0xFF becomes 0xBF).
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    QString hex;
    for (unsigned char byte : bytes) {
        hex += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return QStringLiteral("%1-%2-%3-%4-%5")
        .arg(hex.mid(0, 8), hex.mid(8, 4), hex.mid(12, 4), hex.mid(16, 4), hex.mid(20, 12));
}

// QCoro moves from an lvalue handed to co_return, so cached values go out as copies.
QCoro::Task<QString> DeviceIdService::get() {
    if (_cached) {
        co_return QString(*_cached);
    }
    std::optional<QString> stored = co_await PreferencesStore::instance().getString(kDeviceIdKey);
    // An overlapping call may have filled the cache during the await.
    if (_cached) {
        co_return QString(*_cached);
    }
    QString id = stored.value_or(QString());
    if (id.isEmpty()) {
        id = makeUuid4();
        try {
            co_await PreferencesStore::instance().setString(kDeviceIdKey, id);
        } catch (const ChannelFailure&) {
            // The id still serves this run; the next start makes another.
        }
    }
    _cached = id;
    co_return id;
}

} // namespace velmora
