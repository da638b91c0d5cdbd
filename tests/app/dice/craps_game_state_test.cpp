/*
 * Plays craps through its state object: from the come-out roll, where a total wins, loses or sets
 * a point, to the point phase, where the point wins and a seven loses. Each roll() returns a new
 * state and leaves the receiver as it was, so the tests branch several futures off one saved
 * state. The expected verdicts and wording are built from the total and the point, then compared
 * through one shared helper. The last test fixes what happens for totals that two dice cannot
 * give.
 */
#include "app/dice/craps_game_state.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

const QString kDash = QStringLiteral(" \u2014 ");

// Two d6 faces that add up to the total (any split: only the total counts).
DiceRollOutcome twoDice(int total) {
    // Keeps both faces within 1..6 for totals from 2 to 12: 6 becomes 1 + 5, 7 becomes 6 + 1 and
    // 12 becomes 6 + 6. Outside that range the second face would not be a legal one.
    const int first = total > 6 ? 6 : 1;
    return DiceRollOutcome({first, total - first});
}

// The full visible state after a roll. The total serves for building the dice and labelling
// failures; it is not compared with the state.
struct Expected {
    int total;
    std::optional<int> point;
    DiceGameVerdict verdict;
    QString title;
    QString detail;
};

void expectState(const CrapsGameState& state, const Expected& expected) {
    SCOPED_TRACE("total " + std::to_string(expected.total));
    EXPECT_EQ(state.point(), expected.point);
    EXPECT_EQ(state.verdict(), expected.verdict);
    // isResolved() has no field of its own in Expected, because it must follow from the verdict: a
    // win or a loss resolves the game, and an established point does not.
    EXPECT_EQ(state.isResolved(), expected.verdict != DiceGameVerdict::unresolved);
    EXPECT_EQ(state.title(), expected.title);
    EXPECT_EQ(state.detail(), expected.detail);
}

TEST(CrapsGameStateTest, ComeOutConstant) {
    const CrapsGameState start = CrapsGameState::comeOut();
    expectState(start,
                {0, std::nullopt, DiceGameVerdict::unresolved, QStringLiteral("Come-out roll"),
                 QStringLiteral("7 or 11 wins. 2, 3, or 12 craps out.")});
    EXPECT_EQ(start, CrapsGameState::comeOut());
}

TEST(CrapsGameStateTest, ComeOutRollOfEveryTotal) {
    const auto craps = [](int t) {
        return Expected{t, std::nullopt, DiceGameVerdict::loss,
                        QString::number(t) + kDash + QStringLiteral("craps"),
                        QStringLiteral("The come-out game is over.")};
    };
    const auto natural = [](int t) {
        return Expected{t, std::nullopt, DiceGameVerdict::win,
                        QString::number(t) + kDash + QStringLiteral("natural!"),
                        QStringLiteral("You win the come-out roll.")};
    };
    // The point and the total are the same number here, but the game stays open, so the verdict is
    // unresolved although the point is set.
    const auto point = [](int t) {
        return Expected{t, t, DiceGameVerdict::unresolved,
                        QStringLiteral("Point is ") + QString::number(t),
                        QStringLiteral("Roll ") + QString::number(t) +
                            QStringLiteral(" again before a 7 to win.")};
    };
    // Totals 2 to 12 appear once each, in order, so no come-out result is left unchecked.
    const Expected cases[] = {craps(2), craps(3), point(4),  point(5),    point(6), natural(7),
                              point(8), point(9), point(10), natural(11), craps(12)};
    const CrapsGameState start = CrapsGameState::comeOut();
    for (const Expected& expected : cases) {
        expectState(start.roll(twoDice(expected.total)), expected);
    }
    EXPECT_EQ(start, CrapsGameState::comeOut()) << "rolling leaves the receiver unchanged";
    EXPECT_EQ(CrapsGameState::comeOut().roll(twoDice(4)).title(), QStringLiteral("Point is 4"));
}

TEST(CrapsGameStateTest, PointPhaseOfEveryTotal) {
    for (int point : {4, 5, 6, 8, 9, 10}) {
        SCOPED_TRACE("point " + std::to_string(point));
        const CrapsGameState established = CrapsGameState::comeOut().roll(twoDice(point));
        // Stops the test if the point was not set, since the wording expected below would then be
        // meaningless.
        ASSERT_EQ(established.point(), point);
        const QString p = QString::number(point);
        for (int total = 2; total <= 12; ++total) {
            const QString t = QString::number(total);
            // Starts from the outcome that most totals share and overrides it for two of them.
            // This also pins down that 2, 3, 11 and 12, which decide a come-out roll, change
            // nothing once a point stands.
            Expected expected{total, point, DiceGameVerdict::unresolved,
                              t + kDash + QStringLiteral("keep rolling"),
                              QStringLiteral("The point is still ") + p + QLatin1Char('.')};
            // The two branches cannot compete, because 7 is not among the points tried.
            if (total == point) {
                expected.verdict = DiceGameVerdict::win;
                expected.title = t + kDash + QStringLiteral("point made!");
                expected.detail = QStringLiteral("You hit the point before seven. You win.");
            } else if (total == 7) {
                expected.verdict = DiceGameVerdict::loss;
                expected.title = QStringLiteral("7") + kDash + QStringLiteral("seven out");
                expected.detail =
                    QStringLiteral("Seven arrived before the ") + p + QStringLiteral(" point.");
            }
            expectState(established.roll(twoDice(total)), expected);
        }
    }
}

TEST(CrapsGameStateTest, PointFourWalkthrough) {
    const CrapsGameState four = CrapsGameState::comeOut().roll(DiceRollOutcome({1, 3}));
    EXPECT_EQ(four.title(), QStringLiteral("Point is 4"));
    EXPECT_EQ(four.detail(), QStringLiteral("Roll 4 again before a 7 to win."));

    const CrapsGameState eleven = four.roll(DiceRollOutcome({5, 6}));
    EXPECT_EQ(eleven.verdict(), DiceGameVerdict::unresolved)
        << "11 means nothing in the point phase";
    EXPECT_EQ(eleven.title(), QStringLiteral("11 \u2014 keep rolling"));
    EXPECT_EQ(eleven.detail(), QStringLiteral("The point is still 4."));

    // Rolls on from the state after the 11, so the point has to survive more than one neutral
    // roll.
    const CrapsGameState twelve = eleven.roll(DiceRollOutcome({6, 6}));
    EXPECT_EQ(twelve.verdict(), DiceGameVerdict::unresolved);
    EXPECT_EQ(twelve.point(), 4);

    const CrapsGameState made = twelve.roll(DiceRollOutcome({2, 2}));
    EXPECT_EQ(made.verdict(), DiceGameVerdict::win);
    EXPECT_EQ(made.title(), QStringLiteral("4 \u2014 point made!"));
    EXPECT_EQ(made.point(), 4) << "a resolved point state keeps its point";

    // Goes back to the state before the win and takes the other ending from it, which works
    // because the winning roll did not alter that state.
    const CrapsGameState sevenOut = twelve.roll(DiceRollOutcome({3, 4}));
    EXPECT_EQ(sevenOut.verdict(), DiceGameVerdict::loss);
    EXPECT_EQ(sevenOut.title(), QStringLiteral("7 \u2014 seven out"));
    EXPECT_EQ(sevenOut.detail(), QStringLiteral("Seven arrived before the 4 point."));
    EXPECT_EQ(sevenOut.point(), 4);
}

TEST(CrapsGameStateTest, UsesOnlyTheTotal) {
    const CrapsGameState start = CrapsGameState::comeOut();
    EXPECT_EQ(start.roll(DiceRollOutcome({1, 6})), start.roll(DiceRollOutcome({3, 4})));
    // A single die showing 7 equals a 2 and a 5, so neither the number of dice nor their faces may
    // end up in the compared state.
    EXPECT_EQ(start.roll(DiceRollOutcome({7})), start.roll(DiceRollOutcome({2, 5})));
    // Totals outside 2..12 are accepted and simply become the point.
    const CrapsGameState odd = start.roll(DiceRollOutcome({20}));
    EXPECT_EQ(odd.point(), 20);
    EXPECT_EQ(odd.title(), QStringLiteral("Point is 20"));
    // An outcome without dice totals 0, and that still sets a point: the comparison needs an
    // optional holding 0, so an empty one would fail.
    EXPECT_EQ(start.roll(DiceRollOutcome()).point(), 0);
}

} // namespace
} // namespace velmora
