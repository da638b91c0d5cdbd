/*
 * Checks how a bracket's rounds turn into the columns of a map and how large that map gets. Some
 * tests pass no rounds, so titles and slot counts depend on the size alone. Others play a real
 * BracketTournament and hand its rounds, position or champion to BracketMapLayout. The layout
 * calls share no state, so each map is a snapshot that has to be built again after a decision.
 */
#include "app/minigames/bracket/bracket_map_layout.h"
#include "app/minigames/bracket/bracket_tournament.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

const MinigameTime kT0{};

QStringList titles(const QList<BracketMapColumn>& columns) {
    QStringList list;
    for (const auto& column : columns) {
        list << column.title;
    }
    return list;
}

// The fixed seed makes each run repeat the same draw. The start is checked with EXPECT because a
// fatal ASSERT cannot be used in a function that returns a value.
BracketTournament started(int size) {
    BracketTournament bracket(11);
    bracket.setTargetSize(size);
    QStringList names;
    for (int i = 0; i < size; ++i) {
        names << QStringLiteral("N%1").arg(i);
    }
    bracket.editChoices(names.join(QLatin1Char('\n')));
    EXPECT_TRUE(bracket.startBracket(kT0).started);
    return bracket;
}

// The tournament counts rounds from 1 and the layout from 0, hence the minus one. The match index
// passes through unchanged, as both sides count single names rather than pairs.
QList<BracketMapColumn> battleMap(const BracketTournament& b) {
    return BracketMapLayout::columns(b.visibleRounds(), static_cast<int>(b.entrants().size()),
                                     b.round() - 1, b.matchIndex(), std::nullopt);
}

TEST(BracketMapLayoutTest, ColumnTitlesAndSlotsPerSize) {
    EXPECT_EQ(titles(BracketMapLayout::columns({}, 4, {}, {}, {})), (QStringList{"R1", "Final", "Winner"}));
    EXPECT_EQ(titles(BracketMapLayout::columns({}, 8, {}, {}, {})),
              (QStringList{"R1", "R2", "Final", "Winner"}));
    const auto sixteen = BracketMapLayout::columns({}, 16, {}, {}, {});
    EXPECT_EQ(titles(sixteen), (QStringList{"R1", "R2", "R3", "Final", "Winner"}));
    // The first column has a slot for each entrant and the last has one for the winner. A bracket
    // of one name needs no match, so only the winner column is left.
    EXPECT_EQ(sixteen[0].slots.size(), 16);
    EXPECT_EQ(sixteen[4].slots.size(), 1);
    EXPECT_EQ(BracketMapLayout::columnCount(1), 1);
}

TEST(BracketMapLayoutTest, ActiveSlotsFollowTheMatchAndWinnersFillTheNextColumn) {
    BracketTournament bracket = started(8);
    auto map = battleMap(bracket);
    EXPECT_EQ(map[0].slots[0].look, BracketSlotLook::active);
    EXPECT_EQ(map[0].slots[1].look, BracketSlotLook::active);
    EXPECT_EQ(map[0].slots[2].look, BracketSlotLook::filled);
    EXPECT_EQ(map[1].slots[0].look, BracketSlotLook::empty);

    // One decision moves the match index from 0 to 2: the winner appears in the second column and
    // slots 2 and 3 of the first become the active pair.
    const QString first = bracket.currentMatch()->first;
    bracket.advance(first, kT0);
    map = battleMap(bracket);
    EXPECT_EQ(map[1].slots[0].label, first);
    EXPECT_EQ(map[0].slots[2].look, BracketSlotLook::active);

    // The round number changes only with the last match of the round, so this plays whatever is
    // left of round 1.
    while (bracket.round() == 1) {
        bracket.advance(bracket.currentMatch()->first, kT0);
    }
    map = battleMap(bracket);
    EXPECT_EQ(map[1].slots[0].look, BracketSlotLook::active);
    EXPECT_EQ(map[0].slots[0].look, BracketSlotLook::filled);
}

TEST(BracketMapLayoutTest, ChampionPathIsLitInEveryColumnAndNothingIsActive) {
    BracketTournament bracket = started(4);
    while (bracket.phase() == BracketPhase::battle) {
        bracket.advance(bracket.currentMatch()->second, kT0);
    }
    const auto map = BracketMapLayout::columns(bracket.visibleRounds(), 4, {}, {}, bracket.champion());
    int lit = 0;
    for (const auto& column : map) {
        for (const auto& slot : column.slots) {
            EXPECT_NE(slot.look, BracketSlotLook::active);
            lit += slot.look == BracketSlotLook::champion ? 1 : 0;
        }
    }
    // With 4 entrants the champion's name stands once in R1, once in the final and once as winner,
    // which makes three lit slots.
    EXPECT_EQ(lit, 3);
    EXPECT_EQ(map[2].slots[0].look, BracketSlotLook::champion);
}

TEST(BracketMapLayoutTest, HeadingCompactnessAndSizes) {
    BracketTournament bracket = started(16);
    bracket.advance(bracket.currentMatch()->first, kT0);
    bracket.advance(bracket.currentMatch()->first, kT0);
    // Two decisions put the match index at 4, and 4 / 2 + 1 gives match 3.
    EXPECT_EQ(bracket.battleHeading(), "Round 1 - Match 3 of 8");
    EXPECT_EQ(bracket.shareDetail(), "16 choices battled");
    EXPECT_TRUE(BracketTournament::isCompactBattle(719));
    EXPECT_FALSE(BracketTournament::isCompactBattle(720));

    // A small map scrolls: the content keeps the minimum slot heights.
    const BracketMapSize small = BracketMapLayout::size(200, 218, 16, true);
    // Five columns of 76 with four gaps of 6 need 404, more than the 200 offered, so the width
    // scrolls as well.
    EXPECT_EQ(small.columnWidth, 76);
    EXPECT_EQ(small.contentWidth, 5 * 76 + 4 * 6);
    EXPECT_EQ(small.contentHeight, 17 + 5 + 16 * 19 + 15 * 4);
    const BracketMapSize wide = BracketMapLayout::size(1000, 260, 4, false);
    // The outer 20 comes off both measures. Three columns then share 980 less two gaps of 8, and
    // the height is 260 - 20 = 240.
    EXPECT_DOUBLE_EQ(wide.columnWidth, (980 - 16) / 3.0);
    EXPECT_EQ(wide.contentHeight, 240);
}

} // namespace
} // namespace velmora
