#pragma once

#include <QPointF>

#include <array>

namespace velmora {

// Geometry of the race page: which layout the content takes, which rung
// each board cell shows and where a marker sits on the board.
class LadderRaceLayout {
public:
    LadderRaceLayout() = delete;

    static constexpr double kCellGap = 6.0;
    static constexpr double kMarkerSize = 22.0;
    static constexpr double kSharedRungShift = 9.0;
    static constexpr double kMaxBoardSide = 430.0;

    // A wide, low content area: more than 1.45 times as wide as high and
    // under 600 high.
    static bool isLandscape(double width, double height);
    // Under 720 high.
    static bool isCompact(double height);

    // The rung shown in each of the 25 cells in reading order: rung 0 bottom
    // left, the rows snaking up to rung 24 top right.
    static const std::array<int, 25>& displayIndexes();
    static int slotOfRung(int rung);
    // (side - 4 gaps) / 5.
    static double cellSize(double boardSide);
    // Top left of a marker for a cell slot, clamped into the board.
    static QPointF markerPlacement(int slot, double boardSide, double shift);
    // Markers sharing a rung move apart: the player's 9 left, Fate's 9 right.
    static double markerShift(bool player, int playerRung, int fateRung);
};

} // namespace velmora
