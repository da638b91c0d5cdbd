/*
 * Checks the puzzle generator from its fixed tables up to finished puzzles. A full grid is made
 * first, then cells are blanked as long as one solution remains, and symbols and a Fate cell are
 * added. The tests lean on two checkers, one for complete grids and one that counts solutions, so
 * these are tested by themselves on hand-made grids. Grids are flat lists in row order, with 0 for
 * an empty cell. Seeds are fixed, so a failure can be repeated.
 */
#include "app/minigames/ostrelle/ostrelle_generator.h"

#include "app/platform/errors.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <QSet>

namespace velmora {
namespace {

const OstrelleSpec& spec4() {
    return ostrelleSpecs()[0];
}
const OstrelleSpec& spec6() {
    return ostrelleSpecs()[1];
}
const OstrelleSpec& spec9() {
    return ostrelleSpecs()[2];
}

TEST(OstrelleTablesTest, SpecsAndPacks) {
    // The numbers are the side length, the box's rows and columns, and the target for givens. Rows
    // times columns of a box must equal the side: 2 x 3 = 6.
    EXPECT_EQ(spec4(), (OstrelleSpec{4, 2, 2, 8, "Quick 4x4"}));
    EXPECT_EQ(spec6(), (OstrelleSpec{6, 2, 3, 16, "Twist 6x6"}));
    EXPECT_EQ(spec9(), (OstrelleSpec{9, 3, 3, 34, "Full 9x9"}));
    const auto& packs = ostrellePacks();
    EXPECT_EQ(packs[0].id, "snacks");
    EXPECT_EQ(packs[1].name, "Tiny Adventure");
    // This emoji is two code points, a sun and a variation selector, and both must be present for
    // the strings to be equal.
    EXPECT_EQ(packs[2].symbolAt(4), (OstrelleSymbol{QString::fromUtf8("\u2600\uFE0F"), "Bright"}));
    EXPECT_EQ(packs[0].symbolAt(8), (OstrelleSymbol{QString::fromUtf8("\u2615"), "Tea"}));
    EXPECT_EQ(packs[1].symbolAt(0).emoji.toUcs4(), (QList<uint>{0x1F375}));
    for (const OstrellePack& pack : packs) {
        // Nine different emojis let one pack serve the 9x9 grid with a separate symbol for each
        // value.
        EXPECT_EQ(QSet<QString>(pack.emojis.begin(), pack.emojis.end()).size(), 9);
    }
}

TEST(OstrelleSolutionTest, FullGridsAreLatinSquaresWithBoxes) {
    for (const OstrelleSpec& spec : ostrelleSpecs()) {
        OstrelleGenerator generator(spec.size);
        QSet<QList<int>> distinct;
        for (int i = 0; i < 40; ++i) {
            const OstrelleGrid grid = generator.makeSolution(spec);
            ASSERT_TRUE(isCompleteOstrelleGrid(spec, grid)) << spec.label.toStdString();
            distinct.insert(QList<int>(grid.begin(), grid.end()));
        }
        // Repeats are allowed for because a 4x4 grid with 2x2 boxes has only 288 fillings. Forty
        // even draws make 780 pairs, so about 780 / 288 = 2.7 of them would be equal.
        EXPECT_GT(distinct.size(), 30) << spec.label.toStdString();
    }
}

TEST(OstrelleCompletenessTest, RejectsClashesInTheSixBySixBoxes) {
    // Rows differ and columns differ, but the 2 x 3 box at the top left holds
    // 1 twice: a Latin square that is not an Ostrelle grid.
    const OstrelleGrid latinOnly = {1, 2, 3, 4, 5, 6, 2, 3, 1, 5, 6, 4, 3, 1, 2, 6, 4, 5,
                                    4, 5, 6, 1, 2, 3, 5, 6, 4, 2, 3, 1, 6, 4, 5, 3, 1, 2};
    EXPECT_FALSE(isCompleteOstrelleGrid(spec6(), latinOnly));
    OstrelleGenerator generator(1);
    OstrelleGrid valid = generator.makeSolution(spec6());
    EXPECT_TRUE(isCompleteOstrelleGrid(spec6(), valid));
    // A single empty cell makes the grid incomplete, even though nothing clashes.
    valid[0] = 0;
    EXPECT_FALSE(isCompleteOstrelleGrid(spec6(), valid));
}

TEST(OstrelleCountTest, CountsNoneOneOrMany) {
    OstrelleGenerator generator(2);
    const OstrelleGrid full = generator.makeSolution(spec4());
    EXPECT_EQ(generator.countSolutions(spec4(), full), 1);
    // The checks ask for at least 2, not an exact number, so the counter may stop once a second
    // solution is found. An empty 9x9 grid has far too many solutions to list.
    EXPECT_GE(generator.countSolutions(spec4(), OstrelleGrid(16, 0)), 2);
    EXPECT_GE(generator.countSolutions(spec9(), OstrelleGrid(81, 0)), 2);

    // Two equal givens in one row: no solution, even though every empty cell
    // still has candidates.
    OstrelleGrid clash(16, 0);
    clash[0] = 1;
    clash[3] = 1;
    EXPECT_EQ(generator.countSolutions(spec4(), clash), 0);

    // Cell 0 sees 1, 2, 3 in its row and 4 in its column: no candidate.
    OstrelleGrid stuck(16, 0);
    stuck[1] = 1;
    stuck[2] = 2;
    stuck[3] = 3;
    // Index 8 is row 2, column 0 in a grid four cells wide, so it shares the column of cell 0 but
    // not its 2x2 box.
    stuck[8] = 4;
    EXPECT_EQ(generator.countSolutions(spec4(), stuck), 0);

    // Bad input throws instead of counting as 0 solutions: 15 cells where 16 are needed, then the
    // value 5 in a grid that ends at 4. Carving likewise refuses a start grid that isn't complete,
    // and a 2x2 box can't hold six values.
    EXPECT_THROW(generator.countSolutions(spec4(), OstrelleGrid(15, 0)), ArgumentError);
    OstrelleGrid outOfRange(16, 0);
    outOfRange[5] = 5;
    EXPECT_THROW(generator.countSolutions(spec4(), outOfRange), ArgumentError);
    EXPECT_THROW(generator.makePuzzleWithUniqueSolution(spec4(), OstrelleGrid(16, 0)),
                 ArgumentError);
    EXPECT_THROW(generator.makeSolution(OstrelleSpec{6, 2, 2, 10, "bad"}), ArgumentError);
}

TEST(OstrelleGenerateTest, PuzzlesHaveOneSolutionAndEnoughGivens) {
    for (const OstrelleSpec& spec : ostrelleSpecs()) {
        SCOPED_TRACE(spec.label.toStdString());
        for (std::int64_t seed = 0; seed < 25; ++seed) {
            OstrelleGenerator generator(seed);
            // The remainder rotates the packs, so each grid size is tried with all three: seeds 0,
            // 3, 6 and so on use the first.
            const OstrellePack& pack = ostrellePacks()[static_cast<std::size_t>(seed % 3)];
            const OstrellePuzzle puzzle = generator.generate(spec, pack);
            ASSERT_TRUE(isCompleteOstrelleGrid(spec, puzzle.solution));
            ASSERT_EQ(puzzle.puzzle.size(), puzzle.solution.size());
            for (std::size_t i = 0; i < puzzle.puzzle.size(); ++i) {
                // Carving may only blank cells. A given that differs from the solution would make
                // the later uniqueness check describe another grid.
                ASSERT_TRUE(puzzle.puzzle[i] == 0 || puzzle.puzzle[i] == puzzle.solution[i]);
            }
            // The target is a lower limit. Carving can end above it when blanking any further cell
            // would allow a second solution.
            EXPECT_GE(puzzle.givenCount(), spec.givens);
            EXPECT_LT(puzzle.givenCount(), spec.cellCount());
            EXPECT_EQ(generator.countSolutions(spec, puzzle.puzzle), 1);

            ASSERT_EQ(puzzle.symbols.size(), spec.size);
            QSet<QString> labels;
            for (const OstrelleSymbol& symbol : puzzle.symbols) {
                labels.insert(symbol.label);
                EXPECT_NE(std::find(pack.labels.begin(), pack.labels.end(), symbol.label),
                          pack.labels.end());
            }
            // The set drops duplicates, so equal sizes prove that no two values share a label.
            EXPECT_EQ(labels.size(), spec.size);
            ASSERT_GE(puzzle.fateIndex, 0);
            ASSERT_LT(puzzle.fateIndex, spec.cellCount());
            // Grid values start at 1 and the symbol list at 0: a Fate cell holding 3 must show
            // symbol 2.
            EXPECT_EQ(
                puzzle.fateSymbol(),
                puzzle.symbols.at(puzzle.solution[static_cast<std::size_t>(puzzle.fateIndex)] - 1));
        }
    }
}

// The three generators make the same calls in the same order, because each call advances the
// generator's random state. Comparing nine puzzles in a row also shows that a and b stay in step
// after the first one.
TEST(OstrelleGenerateTest, ASeedFixesTheWholeSequence) {
    OstrelleGenerator a(1234);
    OstrelleGenerator b(1234);
    OstrelleGenerator c(1235);
    bool differs = false;
    for (int i = 0; i < 3; ++i) {
        for (const OstrelleSpec& spec : ostrelleSpecs()) {
            const OstrellePuzzle pa = a.generate(spec, ostrellePacks()[1]);
            const OstrellePuzzle pb = b.generate(spec, ostrellePacks()[1]);
            const OstrellePuzzle pc = c.generate(spec, ostrellePacks()[1]);
            EXPECT_EQ(pa.solution, pb.solution);
            EXPECT_EQ(pa.puzzle, pb.puzzle);
            EXPECT_EQ(pa.symbols, pb.symbols);
            EXPECT_EQ(pa.fateIndex, pb.fateIndex);
            // One difference among the nine is enough, as neighbouring seeds may well agree on a
            // single small puzzle.
            differs = differs || pa.puzzle != pc.puzzle;
        }
    }
    EXPECT_TRUE(differs);
}

TEST(OstrelleCarveTest, EveryGivenLeftPastTheTargetIsNeeded) {
    // A target of 0 cannot be reached, so the carving tries every cell; then
    // no remaining given can go without a second solution.
    for (const OstrelleSpec& shipped : ostrelleSpecs()) {
        // A copy is changed, which leaves the shared table with its real target for other tests.
        OstrelleSpec spec = shipped;
        spec.givens = 0;
        SCOPED_TRACE(spec.label.toStdString());
        for (std::int64_t seed = 0; seed < 3; ++seed) {
            OstrelleGenerator generator(seed);
            const OstrelleGrid solution = generator.makeSolution(spec);
            const OstrelleGrid puzzle = generator.makePuzzleWithUniqueSolution(spec, solution);
            EXPECT_EQ(generator.countSolutions(spec, puzzle), 1);
            int givens = 0;
            for (std::size_t cell = 0; cell < puzzle.size(); ++cell) {
                if (puzzle[cell] == 0) {
                    continue;
                }
                ++givens;
                // Each given is removed from a fresh copy, so it is tested alone with the other
                // givens in place. The original solution still fits the blanked grid, so the count
                // can't fall to 0, and 2 or more means that this given was needed.
                OstrelleGrid blanked = puzzle;
                blanked[cell] = 0;
                EXPECT_GE(generator.countSolutions(spec, blanked), 2) << "cell " << cell;
            }
            // Without this, a puzzle with no givens would skip the check above and pass.
            EXPECT_GT(givens, 0);
        }
    }
}

TEST(OstrellePackTest, SymbolsForTakesDistinctItems) {
    SeededRandom random(5);
    const OstrellePack& pack = ostrellePacks()[2];
    const QList<OstrelleSymbol> four = pack.symbolsFor(4, random);
    ASSERT_EQ(four.size(), 4);
    QSet<QString> emojis;
    for (const OstrelleSymbol& symbol : four) {
        emojis.insert(symbol.emoji);
        const auto at = std::find(pack.labels.begin(), pack.labels.end(), symbol.label);
        // Stops the test before a label that wasn't found is turned into an index past the end
        // below.
        ASSERT_NE(at, pack.labels.end());
        // Labels and emojis are parallel lists, so a label's position must lead to the emoji it
        // was paired with.
        EXPECT_EQ(pack.emojis[static_cast<std::size_t>(at - pack.labels.begin())], symbol.emoji);
    }
    EXPECT_EQ(emojis.size(), 4);

    // Taking nine of nine must return the whole pack in some order, so only the sets are compared.
    // Asking for ten can't give distinct items and throws.
    const QList<OstrelleSymbol> all = pack.symbolsFor(9, random);
    QSet<QString> labels;
    for (const OstrelleSymbol& symbol : all) {
        labels.insert(symbol.label);
    }
    EXPECT_EQ(labels, QSet<QString>(pack.labels.begin(), pack.labels.end()));
    EXPECT_THROW(pack.symbolsFor(10, random), ArgumentError);
}

} // namespace
} // namespace velmora
