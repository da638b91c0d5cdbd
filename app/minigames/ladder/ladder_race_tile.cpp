/*
 * Holds the fixed board and the look of each tile effect. raceTileAt is the checked way into the
 * table, while raceTiles hands out the whole array; raceEffectLook depends only on the effect, so
 * rungs with the same effect share icon and colour.
 */
#include "app/minigames/ladder/ladder_race_tile.h"

#include "app/minigames/minigame_colors.h"
#include "app/platform/errors.h"

namespace velmora {

const std::array<RaceTile, kRaceTileCount>& raceTiles() {
    using E = RaceTileEffect;
    // The first number must equal the entry's place, because raceTileAt looks up by index and does
    // not compare it. Only boost and slide entries have a non-zero last number, such as 2 on rung
    // 3 and 4 on rung 20.
    static const std::array<RaceTile, kRaceTileCount> tiles{{
        {0, E::start, 0},   {1, E::none, 0},    {2, E::none, 0},        {3, E::boost, 2},
        {4, E::none, 0},    {5, E::shield, 0},  {6, E::swap, 0},        {7, E::slide, 3},
        {8, E::none, 0},    {9, E::mystery, 0}, {10, E::slowNext, 0},   {11, E::boost, 3},
        {12, E::none, 0},   {13, E::slide, 2},  {14, E::doubleNext, 0}, {15, E::swap, 0},
        {16, E::shield, 0}, {17, E::boost, 2},  {18, E::rollAgain, 0},  {19, E::mystery, 0},
        {20, E::slide, 4},  {21, E::none, 0},   {22, E::doubleNext, 0}, {23, E::none, 0},
        {24, E::finish, 0},
    }};
    return tiles;
}

const RaceTile& raceTileAt(int rung) {
    // Checked while the value is still signed: cast to size_t, -1 would become a huge index. Rung
    // 24 itself is valid.
    if (rung < 0 || rung > kRaceTargetRung) {
        throw ArgumentError("rung", "rung must be 0 to 24");
    }
    return raceTiles()[static_cast<std::size_t>(rung)];
}

RaceEffectLook raceEffectLook(RaceTileEffect effect) {
    using namespace minigame_colors;
    // There is no default case, so a compiler can warn when a new effect lacks a look.
    switch (effect) {
    case RaceTileEffect::start:
        return {QStringLiteral("play_arrow"), whiteAt(0.70)};
    case RaceTileEffect::none:
        return {QStringLiteral("fiber_manual_record"), whiteAt(0.38)};
    case RaceTileEffect::boost:
        return {QStringLiteral("keyboard_double_arrow_up"), QColor(greenAccent)};
    case RaceTileEffect::slide:
        return {QStringLiteral("keyboard_double_arrow_down"), QColor(pinkAccent)};
    case RaceTileEffect::shield:
        return {QStringLiteral("shield"), QColor(lightBlueAccent)};
    case RaceTileEffect::doubleNext:
        return {QStringLiteral("bolt"), QColor(amberAccent)};
    case RaceTileEffect::slowNext:
        return {QStringLiteral("hourglass_bottom"), QColor(brown)};
    case RaceTileEffect::swap:
        return {QStringLiteral("swap_horiz"), QColor(cyanAccent)};
    case RaceTileEffect::rollAgain:
        return {QStringLiteral("replay"), QColor(lightGreenAccent)};
    case RaceTileEffect::mystery:
        return {QStringLiteral("help_outline"), QColor(purpleAccent)};
    case RaceTileEffect::finish:
        return {QStringLiteral("flag"), QColor(amber)};
    }
    // Reached only by a value outside the cases above; it gets the same look as an empty rung.
    return {QStringLiteral("fiber_manual_record"), whiteAt(0.38)};
}

} // namespace velmora
