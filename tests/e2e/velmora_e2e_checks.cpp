/*
 * Reads back stored decisions, samples and saves images, and polls conditions for tests; a
 * preferences file that cannot be opened gives an empty list, and a failed save or a timeout gives
 * false.
 */
#include "e2e/velmora_e2e_checks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace velmora::testing {

QList<StoredDecision> storedHistory(const QString& configHome) {
    QFile file(QDir(configHome).filePath(QStringLiteral("Velmora/Velmora/preferences.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QJsonValue stored =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("history_entries"));
    // A value that is neither an array nor a string turns into an empty string, so bad JSON and a
    // missing key both look like an empty history.
    const QJsonArray entries =
        stored.isArray() ? stored.toArray() : QJsonDocument::fromJson(stored.toString().toUtf8()).array();
    QList<StoredDecision> list;
    for (const auto& entry : entries) {
        list << StoredDecision{entry.toObject().value(QStringLiteral("type")).toString(),
                               entry.toObject().value(QStringLiteral("result")).toString()};
    }
    return list;
}

int distinctColours(const QImage& image, QRect region) {
    QSet<QRgb> colours;
    for (int y = region.top(); y < region.bottom(); y += 4) {
        for (int x = region.left(); x < region.right(); x += 4) {
            // The mask drops alpha and the low four bits of each channel, so 0xFF1A2B3C counts as
            // 0x102030.
            colours.insert(image.pixel(x, y) & 0xF0F0F0);
        }
    }
    return static_cast<int>(colours.size());
}

bool saveScreenshot(const QImage& image, const QString& directory, const QString& name) {
    QDir().mkpath(directory);
    return !image.isNull() && image.save(QDir(directory).filePath(name), "PNG", 20);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // The condition is tested before the clock, so a zero timeout still tries once.
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QTest::qWait(100);
    }
    return true;
}

} // namespace velmora::testing
