/*
 * Supplies the prizes and the wording of the rules and guide. The tables are function-local
 * statics, built on first use and returned by reference, so callers may keep those references
 * while the program runs. Only drawRacePrize does more than return a fixed text: it picks an entry
 * with the caller's generator and advances it.
 */
#include "app/minigames/ladder/ladder_race_texts.h"

namespace velmora {

const std::array<QString, 8>& racePrizes() {
    // The order is part of the result: reordering changes which prize a given seed yields. The
    // size is fixed at 8, and a shorter list would still compile but leave empty prizes at the end
    // that could be drawn.
    static const std::array<QString, 8> prizes{
        QStringLiteral("Pick the weird option"),    QStringLiteral("Choose the better dessert"),
        QStringLiteral("Take the scenic route"),    QStringLiteral("Order something spicy"),
        QStringLiteral("Let the quiet choice win"), QStringLiteral("Do the tiny adventure"),
        QStringLiteral("Treat yourself"),           QStringLiteral("Break the tie"),
    };
    return prizes;
}

QString drawRacePrize(SeededRandom& random) {
    // The bound comes from the table's size, so the index stays inside it if the size changes.
    return racePrizes()[static_cast<std::size_t>(random.nextInt(racePrizes().size()))];
}

const std::array<RaceRuleRow, 8>& raceRuleRows() {
    using E = RaceTileEffect;
    // Each row is tied to its effect by the enum value, not by its place in the list.
    static const std::array<RaceRuleRow, 8> rows{{
        {E::boost, QStringLiteral("Boost"), QStringLiteral("Climb extra spaces immediately.")},
        {E::slide, QStringLiteral("Slide"), QStringLiteral("Fall back unless a shield blocks it.")},
        {E::shield, QStringLiteral("Shield"), QStringLiteral("Blocks one slide or snare.")},
        {E::doubleNext, QStringLiteral("Double"), QStringLiteral("Your next roll climbs twice.")},
        {E::slowNext, QStringLiteral("Snare"), QStringLiteral("Your next climb is halved.")},
        {E::swap, QStringLiteral("Swap"), QStringLiteral("Trade positions with your rival.")},
        {E::rollAgain, QStringLiteral("Momentum"), QStringLiteral("Roll once more immediately.")},
        {E::mystery, QStringLiteral("Mystery"), QStringLiteral("Triggers one surprise effect.")},
    }};
    return rows;
}

const std::array<RaceGuideBit, 4>& raceGuideBits() {
    // The 24 is written out here and in the introduction below, so neither follows a change of
    // kRaceTargetRung.
    static const std::array<RaceGuideBit, 4> bits{{
        {QStringLiteral("casino"), QStringLiteral("you roll, Fate rolls")},
        {QStringLiteral("swipe_up"), QStringLiteral("tap or flick")},
        {QStringLiteral("flag"), QStringLiteral("first to 24 wins")},
        {QStringLiteral("bolt"), QStringLiteral("tiles twist the race")},
    }};
    return bits;
}

QString raceRulesTitle() {
    return QStringLiteral("Climb the Chaos");
}

QString raceRulesIntroduction() {
    return QStringLiteral(
        "You and Fate alternate d6 rolls. First to rung 24 wins. Tap for a gentle roll, or grab "
        "and flick the die for a huge throw. Landing on a glowing rung applies its effect before "
        "the next turn.");
}

} // namespace velmora
