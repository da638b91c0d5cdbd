#pragma once

#include <QRgb>
#include <QString>

#include <array>

namespace velmora {

// The games the hub offers, in tile order.
enum class TimeWasterGame { ostrelle, luckyLadder, questRoll, matchCache };

struct TimeWasterTile {
    TimeWasterGame game;
    QString key;
    QString title;
    QString subtitle;
    QString emoji;
    // A Material icon name drawn large behind the tile.
    QString icon;
    QRgb gradientStart;
    QRgb gradientEnd;
};

// The four tiles in their fixed order.
const std::array<TimeWasterTile, 4>& timeWasterTiles();

// The hub's grid: two columns on wide or landscape space, one otherwise.
struct TimeWastersGrid {
    static constexpr double kWideMinWidth = 720;
    static constexpr double kWideAspect = 1.25;
    static constexpr double kSpacing = 14;
    static constexpr double kMargin = 18;

    int columns = 1;
    double rowHeight = 118;

    static TimeWastersGrid of(double width, double height);

    friend bool operator==(const TimeWastersGrid&, const TimeWastersGrid&) = default;
};

inline const QString kTimeWastersHeader = QStringLiteral("TINY GAMES \u00B7 BIG FATE ENERGY");

} // namespace velmora
