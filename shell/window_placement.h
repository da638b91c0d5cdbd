#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace velmora::shell {

// Where the main window opens: the size and position kept from the last run,
// or the default size centred, always within the screen's available area.
class WindowPlacement {
public:
    static constexpr QSize kDefaultSize{1280, 800};
    static constexpr QSize kMinimumSize{360, 560};

    // `wanted` without a position (std::nullopt) is centred. The size never
    // exceeds `available`; a position that would leave part of the window off
    // the area is moved in.
    static QRect fit(QSize wantedSize, std::optional<QPoint> wantedPosition, const QRect& available);
    // The minimum size, shrunk where the available area is smaller.
    static QSize minimumWithin(const QRect& available);

    explicit WindowPlacement(QString filePath = defaultFilePath());
    static QString defaultFilePath();

    // The geometry kept from the last run, if any (a damaged file reads as none).
    std::optional<QRect> load() const;
    bool save(const QRect& geometry) const;

private:
    QString _filePath;
};

} // namespace velmora::shell
