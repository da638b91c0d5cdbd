/*
 * Exercises a card-matching board through its rule calls alone, with no window and no real timers.
 * A first tap opens a card, a second one counts a move and returns a deal number with a delay, and
 * settlePair must then be called with that number before another card can be opened. The tests
 * pass the times in themselves, so elapsed values are exact. The last test covers a separate
 * function that picks a column count from an area's size and a number of cards.
 */
#include "app/minigames/match_cache/match_cache_board.h"
#include "app/minigames/match_cache/match_cache_columns.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace std::chrono_literals;

namespace velmora {
namespace {

const MinigameTime kT0{};

// Positions of each token id on the dealt board.
QMap<QString, QList<int>> pairsOf(const MatchCacheBoard& board) {
    // QMap iterates in key order and positions are appended in ascending order, so the result is
    // the same on every run with the same seed.
    QMap<QString, QList<int>> pairs;
    for (int i = 0; i < board.deckSize(); ++i) {
        pairs[board.deck().at(i).id].append(i);
    }
    return pairs;
}

// The fixed seed gives each test the same shuffle, already dealt at kT0. Tests still look
// positions up by token id, so they don't depend on where the shuffle put a card.
class MatchCacheBoardTest : public ::testing::Test {
protected:
    void SetUp() override { board.start(kT0); }
    MatchCacheBoard board{17};
};

TEST_F(MatchCacheBoardTest, DealHoldsEachTokenTwice) {
    ASSERT_EQ(board.deckSize(), 12);
    const auto pairs = pairsOf(board);
    ASSERT_EQ(pairs.size(), 6);
    // value() returns an empty list for an id that was not dealt, so a missing token fails here
    // with size 0.
    for (const MatchToken& token : matchTokens()) {
        EXPECT_EQ(pairs.value(token.id).size(), 2) << token.id.toStdString();
    }
    EXPECT_EQ(board.startedAt(), kT0);
    EXPECT_EQ(board.statusText(), QString::fromUtf8("MOVES  0  \u00B7  PAIRS  0/6"));
    EXPECT_EQ(board.abandonedStage(), QStringLiteral("grid"));
    EXPECT_EQ(MatchCacheBoard::kDecisionType, QStringLiteral("match_cache"));
}

TEST_F(MatchCacheBoardTest, TapsTheRulesDoNotAllowAreIgnored) {
    const auto pairs = pairsOf(board);
    const QList<int> tea = pairs.value(QStringLiteral("tea"));
    const QList<int> book = pairs.value(QStringLiteral("book"));
    EXPECT_EQ(board.tapCard(tea[0]).kind, MatchCacheTap::Kind::firstCard);
    EXPECT_EQ(board.tapCard(tea[0]).kind, MatchCacheTap::Kind::ignored);
    // Valid indexes are 0 to 11, so -1 and 12 are the nearest ones outside the deck.
    EXPECT_EQ(board.tapCard(-1).kind, MatchCacheTap::Kind::ignored);
    EXPECT_EQ(board.tapCard(12).kind, MatchCacheTap::Kind::ignored);
    EXPECT_EQ(board.moves(), 0);

    // Only the second card of a pair counts as a move: the counter was still 0 after the first
    // card and the three ignored taps.
    const MatchCacheTap second = board.tapCard(tea[1]);
    EXPECT_EQ(second.kind, MatchCacheTap::Kind::pairShown);
    EXPECT_TRUE(second.isMatch);
    EXPECT_EQ(second.settleDelayMs, 220);
    EXPECT_EQ(board.moves(), 1);
    // The pair is still shown: a third card waits.
    EXPECT_EQ(board.tapCard(book[0]).kind, MatchCacheTap::Kind::ignored);
    EXPECT_EQ(board.moves(), 1);

    // The deal number from the tap says which comparison to settle. One pair of six is found, so
    // matched is true and cleared is false.
    const auto settled = board.settlePair(second.deal, kT0 + 220ms);
    ASSERT_TRUE(settled.has_value());
    EXPECT_TRUE(settled->matched);
    EXPECT_FALSE(settled->cleared);
    // A matched card stays visible although faceUp is now empty, so faceUp holds just the cards
    // still being compared.
    EXPECT_TRUE(board.isShownFaceUp(tea[0]));
    EXPECT_TRUE(board.faceUp().isEmpty());
    EXPECT_EQ(board.tapCard(tea[1]).kind, MatchCacheTap::Kind::ignored);
    EXPECT_EQ(board.pairsFound(), 1);
}

TEST_F(MatchCacheBoardTest, MissTurnsBothCardsDown) {
    const auto pairs = pairsOf(board);
    // Different token ids guarantee a miss, whatever the shuffle. A miss stays on show for 720 ms,
    // against 220 ms for a match.
    const int a = pairs.value(QStringLiteral("arcade"))[0];
    const int b = pairs.value(QStringLiteral("park"))[0];
    board.tapCard(a);
    const MatchCacheTap second = board.tapCard(b);
    EXPECT_FALSE(second.isMatch);
    EXPECT_EQ(second.settleDelayMs, 720);
    const auto settled = board.settlePair(second.deal, kT0 + 720ms);
    ASSERT_TRUE(settled.has_value());
    EXPECT_FALSE(settled->matched);
    EXPECT_FALSE(board.isShownFaceUp(a));
    EXPECT_FALSE(board.isShownFaceUp(b));
    EXPECT_EQ(board.moves(), 1);
    // The comparison is used up by the first call, so settling it again returns nothing.
    EXPECT_FALSE(board.settlePair(second.deal, kT0 + 800ms).has_value());
}

TEST_F(MatchCacheBoardTest, PerfectClearTakesSixMoves) {
    const auto pairs = pairsOf(board);
    std::optional<MatchCacheSettle> last;
    for (const QList<int>& positions : pairs) {
        board.tapCard(positions[0]);
        const MatchCacheTap tap = board.tapCard(positions[1]);
        // Settling inside the loop is required, since a shown pair blocks the next tap. The board
        // started at 0, so the last settle reports 9500 - 0 = 9500 ms.
        last = board.settlePair(tap.deal, kT0 + 9500ms);
        ASSERT_TRUE(last.has_value());
    }
    EXPECT_TRUE(last->cleared);
    EXPECT_EQ(last->elapsedMs, 9500);
    EXPECT_TRUE(board.isComplete());
    EXPECT_EQ(board.moves(), 6);
    // Clearing the board empties the start time and the abandoned stage, so leaving now doesn't
    // count as an abandoned game.
    EXPECT_FALSE(board.startedAt().has_value());
    EXPECT_FALSE(board.abandonedStage().has_value());
    EXPECT_EQ(board.historyResult(), QStringLiteral("Matched in 6 moves"));
    EXPECT_EQ(board.shareResult(), QStringLiteral("Cleared in 6 moves!"));
    EXPECT_EQ(board.statusText(), QString::fromUtf8("\u2728 CLEARED IN 6 MOVES"));
    EXPECT_EQ(board.tapCard(0).kind, MatchCacheTap::Kind::ignored);
    EXPECT_EQ(MatchCacheBoard::historyOptions(),
              QStringList(
                  {QString::fromUtf8("\U0001F375 Tea"), QString::fromUtf8("\U0001F4DA Book"),
                   QString::fromUtf8("\U0001F3AE Arcade"), QString::fromUtf8("\U0001F3A8 Museum"),
                   QString::fromUtf8("\U0001F6D2 Market"), QString::fromUtf8("\U0001F333 Park")}));
}

TEST_F(MatchCacheBoardTest, NewDealDropsThePendingComparison) {
    const auto pairs = pairsOf(board);
    // The two cards match on purpose: if the old comparison were still applied after the new deal,
    // matched would not be empty.
    board.tapCard(pairs.first()[0]);
    const MatchCacheTap tap = board.tapCard(pairs.first()[1]);
    board.start(kT0 + 100ms);
    EXPECT_FALSE(board.settlePair(tap.deal, kT0 + 320ms).has_value());
    EXPECT_TRUE(board.matched().isEmpty());
    EXPECT_TRUE(board.faceUp().isEmpty());
    EXPECT_EQ(board.moves(), 0);
    EXPECT_EQ(board.startedAt(), kT0 + 100ms);
}

TEST(MatchCacheBoardStartTest, NoCardsBeforeTheFirstDeal) {
    MatchCacheBoard board(1);
    EXPECT_EQ(board.deckSize(), 0);
    EXPECT_EQ(board.tapCard(0).kind, MatchCacheTap::Kind::ignored);
    EXPECT_FALSE(board.abandonedStage().has_value());
}

TEST(MatchCacheColumnsTest, PicksTheNearestGridShape) {
    struct Case {
        QSizeF size;
        int count;
        int columns;
    };
    // With 12 cards, 400 x 800 has the ratio 0.5, a factor of 1.5 away from both 3/4 (3 columns, 4
    // rows) and 2/6. The tie expects 3 columns, and one more unit of height tips it to 2. The
    // prime counts 7, 11 and 13 expect 3. The 1 x 0.5 area expects 4 like 1 x 1, not 6 like 1600 x
    // 800, which fits sides below 1 being counted as 1.
    const Case cases[] = {
        {{400, 800}, 0, 1},   {{400, 800}, 1, 1},   {{400, 800}, 7, 3},  {{400, 800}, 11, 3},
        {{400, 800}, 13, 3},  {{1, 1}, 12, 4},      {{400, 800}, 12, 3}, {{400, 801}, 12, 2},
        {{100, 400}, 12, 2},  {{600, 800}, 12, 3},  {{800, 800}, 12, 4}, {{1500, 800}, 12, 4},
        {{1600, 800}, 12, 6}, {{3000, 100}, 12, 6}, {{10, 0}, 12, 6},    {{1, 0.5}, 12, 4},
        {{300, 300}, 4, 2},   {{300, 300}, 9, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchCacheColumnsFor(c.size, c.count), c.columns)
            << c.size.width() << "x" << c.size.height() << " n=" << c.count;
    }
}

} // namespace
} // namespace velmora
