/*
 * Covers what surrounds a duel: which setup layout fits the window, and how a session moves from
 * setup through the game to a result. startDuel returns a message, empty on success, and gameOver
 * ends the running game once. All result texts are then built from the stored names, hits and
 * duration.
 */
#include "app/minigames/duel/duel_session.h"
#include "app/minigames/duel/duel_setup_layout.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace velmora {
namespace {

const MinigameTime kT0{};

// A window size, text scale and keyboard inset with the layout they must lead to. The first
// expected flag is the wide layout and the last the short one.
struct LayoutCase {
    double width, height, scale, inset;
    DuelSetupLayout expected;
};

class DuelSetupLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DuelSetupLayoutTest, ChoosesTheLayoutClass) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(DuelSetupLayout::choose(c.width, c.height, c.scale, c.inset), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, DuelSetupLayoutTest,
    ::testing::Values(LayoutCase{1280, 800, 1, 0, {true, false, false}},
                      // Wide enough but not 1.18 x as wide as high: column.
                      LayoutCase{760, 700, 1, 0, {false, true, false}},
                      LayoutCase{759, 400, 1, 0, {false, true, true}},
                      // A keyboard never allows the wide layout and makes the column short.
                      LayoutCase{1280, 800, 1, 300, {false, false, true}},
                      LayoutCase{400, 800, 1, 0, {false, true, false}},
                      LayoutCase{500, 800, 1, 0, {false, false, false}},
                      LayoutCase{500, 800, 1.2, 0, {false, true, false}},
                      LayoutCase{500, 590, 1.25, 0, {false, true, true}}));

TEST(DuelSessionTest, NamesAreTrimmedAndBlankNamesRefused) {
    DuelSession session;
    // A name of blanks only is empty after trimming. The refusal keeps the session in setup.
    EXPECT_EQ(session.startDuel(QStringLiteral("   "), QStringLiteral("B"), kT0), "Both options need a name");
    EXPECT_EQ(session.phase(), DuelPhase::setup);
    EXPECT_TRUE(session.startDuel(QStringLiteral(" Beach day "), QStringLiteral("Museum "), kT0).isEmpty());
    EXPECT_EQ(session.phase(), DuelPhase::game);
    EXPECT_EQ(session.abandonedStage(), QStringLiteral("game"));
    // The returned 1500 ms run from startDuel to this call. The 12.345 s are the game's own
    // measure and feed only the labels, cut to one decimal.
    EXPECT_EQ(session.gameOver(false, 7, 12.345, kT0 + 1500ms), 1500);
    EXPECT_EQ(session.winnerName(), QStringLiteral("Museum"));
    EXPECT_FALSE(session.winnerIsBlue());
    EXPECT_FALSE(session.abandonedStage());
    EXPECT_EQ(session.historyOptions(), (QStringList{"Beach day", "Museum"}));
    EXPECT_EQ(session.matchupLine(), "Beach day  VS  Museum");
    EXPECT_EQ(session.hitsLabel(), "7 HITS");
    EXPECT_EQ(session.durationLabel(), "12.3 SEC");
    EXPECT_EQ(session.shareResult(), QString::fromUtf8("\xF0\x9F\x8F\x86 Museum wins!"));
    EXPECT_EQ(session.shareDetail(), "Beach day vs Museum");
    EXPECT_EQ(session.shareStat(), QString::fromUtf8("7 hits \xC2\xB7 12.3s"));
    // A second goal report is ignored.
    EXPECT_EQ(session.gameOver(true, 1, 1, kT0 + 9s), 0);
    EXPECT_EQ(session.winnerName(), QStringLiteral("Museum"));
}

TEST(DuelSessionTest, EqualNamesShowBlueAndReplayKeepsTheNames) {
    DuelSession session;
    session.startDuel(QStringLiteral("Tea"), QStringLiteral("Tea"), kT0);
    session.gameOver(false, 0, 2.0, kT0);
    // The second option won, yet blue is shown. The colour follows from comparing the winner's
    // name with the first option, so equal names always come out blue.
    EXPECT_TRUE(session.winnerIsBlue());
    // Playing again clears the result but keeps the names, so a rematch needs no typing.
    session.playAgain();
    EXPECT_EQ(session.phase(), DuelPhase::setup);
    EXPECT_FALSE(session.winnerName());
    EXPECT_FALSE(session.abandonedStage());
    EXPECT_EQ(session.optionA(), "Tea");
}

// The parameterised cases are registered under the Classes prefix, so this plain test forms a
// separate suite despite the shared name.
TEST(DuelSetupLayoutTest, WinnerViewIsShortBelow600) {
    EXPECT_TRUE(599 < kDuelWinnerShortHeight);
    EXPECT_FALSE(600 < kDuelWinnerShortHeight);
}

} // namespace
} // namespace velmora
