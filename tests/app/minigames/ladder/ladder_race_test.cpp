/*
 * Drives the race state directly with chosen faces, without a die or waits. applyRoll() resolves
 * one roll for one side, moves that racer (and the rival on a swap), counts the roll and returns a
 * report; whose roll comes next is left to the caller. Once a side has reached the top, further
 * rolls are refused.
 */
#include "app/minigames/ladder/ladder_race.h"

#include "app/platform/errors.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class LadderRaceTest : public ::testing::Test {
protected:
    SeededRandom random{2};
    LadderRace race;
};

TEST_F(LadderRaceTest, SwapTradesPlacesWithoutFurtherEffects) {
    // Fate climbs 0 -> 4; the player lands on the swap rung 6.
    race.applyRoll(RaceActor::fate, 4, random);
    // The player climbs to 6 and takes Fate's 4, so toRung is the rung after the trade and
    // rivalRung the one handed over.
    const LadderRollReport report = race.applyRoll(RaceActor::player, 6, random);
    EXPECT_TRUE(report.swapped);
    EXPECT_EQ(report.fromRung, 0);
    EXPECT_EQ(report.toRung, 4);
    EXPECT_EQ(report.rivalRung, 6);
    EXPECT_EQ(race.racer(RaceActor::player).position, 4);
    // Fate takes rung 6 itself, not the shield of rung 5 or anything else.
    EXPECT_EQ(race.racer(RaceActor::fate), (LadderRacer{6, 0, false, false}));
    EXPECT_EQ(report.message, QStringLiteral("You rolled 6. Climb to 6. Swap! Trading places."));
    EXPECT_FALSE(report.rollAgain);
    EXPECT_FALSE(report.won);
}

TEST_F(LadderRaceTest, MomentumIsGrantedForThreeExtraRolls) {
    // 0 -> 5 (shield), 5 -> 11 -> boost to 14 (whose double does not apply),
    // then a 4 reaches the momentum rung 18.
    race.applyRoll(RaceActor::player, 5, random);
    race.applyRoll(RaceActor::player, 6, random);
    ASSERT_EQ(race.racer(RaceActor::player), (LadderRacer{14, 1, false, false}));
    const LadderRacer atMomentum{18, 1, false, false};
    for (int depth = 0; depth <= 3; ++depth) {
        // A fresh copy for each depth, so the roll starts from 14 every time. Depths 0, 1 and 2
        // grant another roll and 3 does not, which caps a chain at four throws.
        LadderRace copy = race;
        const LadderRollReport report = copy.applyRoll(RaceActor::player, 4, random, depth);
        ASSERT_EQ(copy.racer(RaceActor::player), atMomentum);
        EXPECT_EQ(report.rollAgain, depth < 3) << depth;
    }
    EXPECT_EQ(LadderRace::momentumMessage(RaceActor::fate, QStringLiteral("Fate rolled 2.")),
              QStringLiteral("Fate rolled 2. Momentum: Fate rolls again."));
}

TEST_F(LadderRaceTest, ReachingTheTopWinsAndEndsTheRace) {
    // 0 -> 5, 5 -> 11 -> 14, 14 -> 18, 18 -> 22 (next roll doubles).
    for (const int face : {5, 6, 4, 4}) {
        race.applyRoll(RaceActor::fate, face, random);
    }
    ASSERT_EQ(race.racer(RaceActor::fate), (LadderRacer{22, 1, true, false}));
    // The 2 doubles to 4, and 22 + 4 = 26 is cut to the finish at 24.
    const LadderRollReport report = race.applyRoll(RaceActor::fate, 2, random);
    EXPECT_TRUE(report.won);
    EXPECT_EQ(report.toRung, 24);
    EXPECT_EQ(race.winner(), RaceActor::fate);
    EXPECT_EQ(race.rolls(RaceActor::fate), 5);
    EXPECT_EQ(race.rolls(RaceActor::player), 0);
    EXPECT_EQ(race.lastRoll(), 2);
    // It is the loser's roll that is refused here, so a win ends the race for both sides.
    EXPECT_THROW(race.applyRoll(RaceActor::player, 3, random), StateError);
}

} // namespace
} // namespace velmora
