/*
 * Checks the value type for rolled faces, which keeps them in the order of the roll but compares
 * them as a multiset. Sorting, the total and the text are derived from the stored list and leave
 * it unchanged.
 */
#include "app/dice/dice_roll_outcome.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <QSet>

namespace velmora {
namespace {

TEST(DiceRollOutcomeTest, TotalsSortsAndPrints) {
    const DiceRollOutcome outcome({6, 1, 4});
    EXPECT_EQ(outcome.faces(), (QList<int>{6, 1, 4}));
    EXPECT_EQ(outcome.total(), 11);
    EXPECT_EQ(outcome.sortedFaces(), (QList<int>{1, 4, 6}));
    EXPECT_EQ(outcome.faces(), (QList<int>{6, 1, 4})) << "sorting copies";
    EXPECT_EQ(outcome.toString(), QStringLiteral("DiceRollOutcome([6, 1, 4], total 11)"));
    EXPECT_EQ(DiceRollOutcome({17}).toString(), QStringLiteral("DiceRollOutcome([17], total 17)"));
    // An outcome without dice is valid and totals zero.
    EXPECT_EQ(DiceRollOutcome().toString(), QStringLiteral("DiceRollOutcome([], total 0)"));
}

TEST(DiceRollOutcomeTest, EqualityIgnoresOrder) {
    const DiceRollOutcome a({6, 1});
    const DiceRollOutcome b({1, 6});
    EXPECT_EQ(a, b);
    // Equal outcomes must hash equally, or hash containers would keep both; the differing texts
    // show that the order itself is not lost.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(std::hash<DiceRollOutcome>{}(a), std::hash<DiceRollOutcome>{}(b));
    EXPECT_NE(a.toString(), b.toString());

    EXPECT_NE(DiceRollOutcome({1, 1, 2}), DiceRollOutcome({1, 2, 2}))
        << "same set of values, other multiset";
    EXPECT_NE(DiceRollOutcome({3}), DiceRollOutcome({3, 3}));
    EXPECT_NE(DiceRollOutcome({4, 3}), DiceRollOutcome({5, 2})) << "same total";

    QSet<DiceRollOutcome> seen{DiceRollOutcome({2, 5, 2}), DiceRollOutcome({5, 2, 2}),
                               DiceRollOutcome({2, 2, 5})};
    // The three orders collapse into one entry, which takes equality and hash together.
    EXPECT_EQ(seen.size(), 1);
}

TEST(DiceRollOutcomeTest, KeepsItsOwnCopyOfTheFaces) {
    QList<int> faces{3, 4};
    const DiceRollOutcome outcome(faces);
    // Writing to the caller's list detaches it from any shared data, so the outcome keeps the 3.
    faces[0] = 6;
    EXPECT_EQ(outcome.faces(), (QList<int>{3, 4}));
}

} // namespace
} // namespace velmora
