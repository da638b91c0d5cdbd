/*
 * Keeps the main window's geometry in an ini file and fits it to a screen. load and save only move
 * size and position to and from the file, without regard to the screen, so a loaded rectangle
 * still has to pass through fit before use.
 */
#include "shell/window_placement.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace velmora::shell {
namespace {
const QString kPositionKey = QStringLiteral("window/position");
const QString kSizeKey = QStringLiteral("window/size");
} // namespace

QRect WindowPlacement::fit(QSize wantedSize, std::optional<QPoint> wantedPosition,
                           const QRect& available) {
    // Without a usable area there is nothing to fit into, so the wish is returned unchanged, at
    // the origin if it has no position.
    if (!available.isValid()) {
        return QRect(wantedPosition.value_or(QPoint(0, 0)), wantedSize);
    }
    const QSize minimum = minimumWithin(available);
    // The bound by the area comes last, so it wins over the minimum. A wish of 100x100 on a large
    // screen becomes 360x560.
    const QSize size = wantedSize.expandedTo(minimum).boundedTo(available.size());
    QPoint position = wantedPosition.value_or(
        available.topLeft() + QPoint((available.width() - size.width()) / 2,
                                     (available.height() - size.height()) / 2));
    // QRect::right() is the last pixel inside, hence the + 1. With an area 1920 wide from 0 and a
    // window 1280 wide, the largest x is 1919 + 1 - 1280 = 640, so a stored 1000 becomes 640. The
    // size never exceeds the area, which keeps clamp's limits in order.
    position.setX(std::clamp(position.x(), available.left(), available.right() + 1 - size.width()));
    position.setY(std::clamp(position.y(), available.top(), available.bottom() + 1 - size.height()));
    return QRect(position, size);
}

QSize WindowPlacement::minimumWithin(const QRect& available) {
    return available.isValid() ? kMinimumSize.boundedTo(available.size()) : kMinimumSize;
}

WindowPlacement::WindowPlacement(QString filePath) : _filePath(std::move(filePath)) {}

QString WindowPlacement::defaultFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("window.ini"));
}

std::optional<QRect> WindowPlacement::load() const {
    if (!QFileInfo::exists(_filePath)) {
        return std::nullopt;
    }
    const QSettings settings(_filePath, QSettings::IniFormat);
    const QSize size = settings.value(kSizeKey).toSize();
    const QVariant position = settings.value(kPositionKey);
    // A missing size reads as invalid and a missing position cannot convert, so a half-written
    // file counts as no geometry.
    if (settings.status() != QSettings::NoError || !size.isValid() || size.isEmpty() ||
        !position.canConvert<QPoint>()) {
        return std::nullopt;
    }
    return QRect(position.toPoint(), size);
}

bool WindowPlacement::save(const QRect& geometry) const {
    QDir().mkpath(QFileInfo(_filePath).absolutePath());
    QSettings settings(_filePath, QSettings::IniFormat);
    settings.setValue(kSizeKey, geometry.size());
    settings.setValue(kPositionKey, geometry.topLeft());
    // Writes now rather than at destruction, so the status returned below covers the write itself.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace velmora::shell
