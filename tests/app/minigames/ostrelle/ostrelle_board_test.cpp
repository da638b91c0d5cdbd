/*
 * Plays the number-placing board through select, enter, clearSelected and hint, and checks how
 * each move changes its entries, mistakes and texts. Entries and clears act on the selected cell,
 * while a hint can also choose a cell itself. The move that makes the whole grid right reveals the
 * result, and after that the entries are frozen. Expected values come from the puzzle's own
 * solution, so the tests don't depend on a particular grid.
 */
#include "app/minigames/ostrelle/ostrelle_board.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace velmora {
namespace {

const MinigameTime kT0{};

// Deals the smallest grid with the first pack at kT0. The seed alone decides the puzzle, so a test
// can ask for a different one by number.
OstrelleBoard quick(std::int64_t seed = 3) {
    OstrelleBoard board(seed);
    board.newPuzzle(ostrelleSpecs()[0], ostrellePacks()[0], kT0);
    return board;
}

// Locked cells are the puzzle's givens; a cell filled by the player or by a hint stays open.
// Returns -1 when no open cell is left in the range.
int firstOpen(const OstrelleBoard& board, int from = 0) {
    for (int i = from; i < board.spec().cellCount(); ++i) {
        if (!board.isLocked(i)) {
            return i;
        }
    }
    return -1;
}

TEST(OstrelleBoardTest, HintsWithoutSelectionFillInIndexOrderAndSolve) {
    OstrelleBoard board = quick();
    const int open = board.spec().cellCount() - board.puzzle().givenCount();
    // Runs one hint fewer than there are open cells: with 8 givens in 16 cells, seven hints leave
    // the board unsolved and the eighth solves it.
    for (int n = 1; n < open; ++n) {
        const OstrelleMove move = board.hint(kT0 + 1s);
        EXPECT_TRUE(move.changed);
        EXPECT_FALSE(move.solved);
    }
    const OstrelleMove last = board.hint(kT0 + 2500ms);
    EXPECT_TRUE(last.solved);
    EXPECT_EQ(last.elapsedMs, 2500);
    EXPECT_TRUE(board.isRevealed());
    EXPECT_EQ(board.statusText(), QStringLiteral("Unlocked ") + board.fateChoice().label);
    EXPECT_FALSE(board.abandonedStage());
    // Revealed: entries, clears and hints do nothing; selection still works.
    board.select(firstOpen(board));
    EXPECT_FALSE(board.enter(1, kT0).changed);
    EXPECT_FALSE(board.clearSelected().changed);
    EXPECT_FALSE(board.hint(kT0).changed);
    EXPECT_EQ(board.selectedIndex(), firstOpen(board));
}

TEST(OstrelleBoardTest, MistakesAndHintTargets) {
    OstrelleBoard board = quick();
    const int cell = firstOpen(board);
    const int right = board.puzzle().solution.at(static_cast<std::size_t>(cell));
    board.select(cell);
    // Picks a value that is surely wrong yet within 1 to 4: 2 when the answer is 1, otherwise 1.
    EXPECT_TRUE(board.enter(right == 1 ? 2 : 1, kT0).changed);
    EXPECT_EQ(board.mistakes(), 1);
    EXPECT_EQ(board.mistakesText(), "1 mistakes");
    EXPECT_EQ(board.cellLook(cell, Qt::cyan).symbolColor, QColor(0xE5, 0x73, 0x73));
    // The hint replaces the wrong value in the selected open cell.
    board.hint(kT0);
    EXPECT_EQ(board.mistakes(), 0);
    EXPECT_EQ(board.entries().at(static_cast<std::size_t>(cell)), right);
    // Entering the same value again still counts as a move.
    EXPECT_TRUE(board.enter(right, kT0).changed);

    // With a given selected, keys do nothing and a hint fills the first empty cell.
    int given = 0;
    // Ends because the puzzle is dealt with givens.
    while (!board.isLocked(given)) {
        ++given;
    }
    board.select(given);
    EXPECT_FALSE(board.enter(1, kT0).changed);
    // auto makes a copy here, so the values before the hint survive for the comparison.
    const auto before = board.entries();
    board.hint(kT0);
    int changedAt = -1;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != board.entries()[i]) {
            changedAt = static_cast<int>(i);
        }
    }
    // Givens are non-zero in entries and the first open cell was filled above, so this finds the
    // second open cell.
    int firstEmpty = 0;
    while (before.at(static_cast<std::size_t>(firstEmpty)) != 0) {
        ++firstEmpty;
    }
    EXPECT_EQ(changedAt, firstEmpty);
    // The hint filled another cell without moving the selection away from the given.
    EXPECT_EQ(board.selectedIndex(), given);
    EXPECT_EQ(board.mistakesText(), "0 mistakes");
}

TEST(OstrelleBoardTest, FullBoardWithOneWrongEntryIsNotSolved) {
    OstrelleBoard board = quick(9);
    const int cell = firstOpen(board);
    for (int i = 0; i < board.spec().cellCount(); ++i) {
        if (!board.isLocked(i) && i != cell) {
            // enter has no cell argument and writes to the selection, so each cell must be
            // selected first.
            board.select(i);
            board.enter(board.puzzle().solution.at(static_cast<std::size_t>(i)), kT0);
        }
    }
    board.select(cell);
    const int right = board.puzzle().solution.at(static_cast<std::size_t>(cell));
    // The grid is now full, but solving needs right values, not just filled cells. The round
    // therefore still has a stage to abandon.
    EXPECT_FALSE(board.enter(right == 1 ? 2 : 1, kT0).solved);
    EXPECT_FALSE(board.isRevealed());
    EXPECT_EQ(board.abandonedStage(), QStringLiteral("board"));
    // A wrong entry can be overwritten directly, without clearing it first.
    EXPECT_TRUE(board.enter(right, kT0).solved);
}

TEST(OstrelleBoardTest, TextsAndHistoryOptions) {
    OstrelleBoard board = quick();
    EXPECT_EQ(board.statusText(), "Quick 4x4 - Snack Quest");
    EXPECT_EQ(board.shareDetail(), QString::fromUtf8("Quick 4x4 \xC2\xB7 Snack Quest"));
    const QStringList options = board.historyOptions();
    ASSERT_EQ(options.size(), 6);
    EXPECT_EQ(options[0], "Quick 4x4");
    EXPECT_EQ(options[1], "Snack Quest");
    // Cell values start at 1. Value 1 is symbol 0 and option 2, after the grid and pack names;
    // value 4 is symbol 3 and option 5, the last of the six.
    for (int v = 1; v <= 4; ++v) {
        const OstrelleSymbol& symbol = board.puzzle().symbols.at(v - 1);
        EXPECT_EQ(options[v + 1], symbol.emoji + QLatin1Char(' ') + symbol.label);
    }
    EXPECT_EQ(OstrelleBoard::packShortLabel(ostrellePacks()[0]), "Snack");
    EXPECT_EQ(OstrelleBoard::packShortLabel(ostrellePacks()[1]), "Tiny");
    EXPECT_EQ(OstrelleBoard::packShortLabel(ostrellePacks()[2]), "Mood");
    EXPECT_EQ(OstrelleBoard::cellFontSize(4, true), 32);
    EXPECT_EQ(OstrelleBoard::cellFontSize(6, false), 27);
    EXPECT_EQ(OstrelleBoard::cellFontSize(9, false), 20);
}

TEST(OstrelleBoardTest, FateCellThatIsAGivenIsMarkedOnlyOnceRevealed) {
    // Whether Fate's cell is a given depends on the deal, so the test searches for the first seed
    // that has it so and checks that one.
    for (std::int64_t seed = 1; seed < 200; ++seed) {
        OstrelleBoard board = quick(seed);
        const int fate = board.puzzle().fateIndex;
        if (!board.isLocked(fate)) {
            continue;
        }
        EXPECT_EQ(board.cellLook(fate, Qt::cyan).symbolColor, QColor(Qt::white));
        // With nothing selected, each hint fills an empty cell correctly, so the loop ends with
        // the board revealed.
        while (!board.isRevealed()) {
            board.hint(kT0);
        }
        EXPECT_EQ(board.cellLook(fate, Qt::cyan).symbolColor, QColor(0xFF, 0xE0, 0x82));
        return;
    }
    // Reached only if no seed fitted, so the test can't pass without having checked a colour.
    FAIL() << "no seed put Fate's cell on a given";
}

} // namespace
} // namespace velmora
