#pragma once

#include <QColor>
#include <QString>

#include <array>

namespace velmora {

// Rung effects; the declaration order is the order of the look table.
enum class RaceTileEffect {
    start,
    none,
    boost,
    slide,
    shield,
    doubleNext,
    slowNext,
    swap,
    rollAgain,
    mystery,
    finish,
};

// One rung of the board: `value` is the number of rungs of a boost or slide
// and 0 otherwise.
struct RaceTile {
    int index = 0;
    RaceTileEffect effect = RaceTileEffect::none;
    int value = 0;

    friend bool operator==(const RaceTile&, const RaceTile&) = default;
};

inline constexpr int kRaceTargetRung = 24;
inline constexpr int kRaceTileCount = kRaceTargetRung + 1;
// The board is drawn this many rungs wide.
inline constexpr int kRaceBoardColumns = 5;

// The fixed board, rung 0 (start) to rung 24 (finish).
const std::array<RaceTile, kRaceTileCount>& raceTiles();
// Throws ArgumentError outside 0..24.
const RaceTile& raceTileAt(int rung);

// Every effect but `none` makes a glowing rung.
inline bool isGlowingRaceEffect(RaceTileEffect effect) {
    return effect != RaceTileEffect::none;
}

// How an effect is drawn on the board and in the rules sheet: a Material icon
// name and its colour.
struct RaceEffectLook {
    QString icon;
    QColor color;
};
RaceEffectLook raceEffectLook(RaceTileEffect effect);

} // namespace velmora
