/*
 * Computes where things go on the race page from plain sizes and rung numbers, without keeping any
 * state of its own beyond one constant table. Rungs count upwards from the bottom, while slots
 * count cells in reading order from the top left. slotOfRung converts a rung to a slot, and
 * markerPlacement turns that slot, with the offset from markerShift, into a point on the board.
 */
#include "app/minigames/ladder/ladder_race_layout.h"

#include "app/minigames/ladder/ladder_race_tile.h"

#include <algorithm>

namespace velmora {

bool LadderRaceLayout::isLandscape(double width, double height) {
    // Both limits are strict: 900 by 590 is landscape (1.45 * 590 = 855.5), but 900 by 600 is not.
    return width > 1.45 * height && height < 600.0;
}

bool LadderRaceLayout::isCompact(double height) { return height < 720.0; }

const std::array<int, 25>& LadderRaceLayout::displayIndexes() {
    static const std::array<int, 25> indexes = [] {
        std::array<int, 25> out{};
        std::size_t slot = 0;
        const int rows = (kRaceTileCount + kRaceBoardColumns - 1) / kRaceBoardColumns;
        for (int row = rows - 1; row >= 0; --row) {
            std::array<int, kRaceBoardColumns> line{};
            int count = 0;
            for (int column = 0; column < kRaceBoardColumns; ++column) {
                const int rung = row * kRaceBoardColumns + column;
                if (rung < kRaceTileCount) {
                    line[static_cast<std::size_t>(count++)] = rung;
                }
            }
            // Odd rows run right to left. Row 3 holds rungs 15 to 19 but reads 19 to 15, which
            // puts 15 directly above 14 and keeps the climb connected.
            if (row % 2 == 1) {
                std::reverse(line.begin(), line.begin() + count);
            }
            for (int i = 0; i < count; ++i) {
                out[slot++] = line[static_cast<std::size_t>(i)];
            }
        }
        return out;
    }();
    return indexes;
}

int LadderRaceLayout::slotOfRung(int rung) {
    const auto& indexes = displayIndexes();
    const auto found = std::find(indexes.begin(), indexes.end(), rung);
    // A rung that is not on the board falls back to slot 0, the top left cell, which shows rung
    // 20.
    return found == indexes.end() ? 0 : static_cast<int>(found - indexes.begin());
}

double LadderRaceLayout::cellSize(double boardSide) {
    return (boardSide - (kRaceBoardColumns - 1) * kCellGap) / kRaceBoardColumns;
}

QPointF LadderRaceLayout::markerPlacement(int slot, double boardSide, double shift) {
    const double cell = cellSize(boardSide);
    // Keeps the upper bound at or above 0 on a board smaller than the marker, since std::clamp
    // needs ordered bounds.
    const double limit = std::max(0.0, boardSide - kMarkerSize);
    const double left = (slot % kRaceBoardColumns) * (cell + kCellGap) + cell / 2.0 -
                        kMarkerSize / 2.0 + shift;
    const double top =
        (slot / kRaceBoardColumns) * (cell + kCellGap) + 0.72 * cell - kMarkerSize / 2.0;
    return {std::clamp(left, 0.0, limit), std::clamp(top, 0.0, limit)};
}

double LadderRaceLayout::markerShift(bool player, int playerRung, int fateRung) {
    if (playerRung != fateRung) {
        return 0.0;
    }
    return player ? -kSharedRungShift : kSharedRungShift;
}

} // namespace velmora
