/*
 * Tests the ladder rules as functions of their arguments: the board table, a full roll and the
 * draws of a mystery rung. A roll has two stages. The climb is worked out from the face, the
 * rival's rung and the racer's flags and gives reachedRung; then the tile there acts and gives the
 * outcome. The racer's new state is in that outcome, not in the racer passed in. Randomness comes
 * from a seeded generator handed in by the caller, so runs repeat.
 */
#include "app/minigames/ladder/ladder_rules.h"

#include "app/minigames/ladder/ladder_race_texts.h"
#include "app/minigames/ladder/ladder_race_tile.h"
#include "app/platform/errors.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <QSet>

namespace velmora {
namespace {

TEST(LadderBoardTest, BoardTable) {
    const auto& tiles = raceTiles();
    // The table runs from rung 0 to rung 24, and a tile's index has to match its place in it.
    for (int i = 0; i < kRaceTileCount; ++i) {
        EXPECT_EQ(tiles[static_cast<std::size_t>(i)].index, i);
    }
    EXPECT_EQ(raceTileAt(0).effect, RaceTileEffect::start);
    EXPECT_EQ(raceTileAt(24).effect, RaceTileEffect::finish);
    EXPECT_EQ(raceTileAt(11), (RaceTile{11, RaceTileEffect::boost, 3}));
    EXPECT_EQ(raceTileAt(20), (RaceTile{20, RaceTileEffect::slide, 4}));
    EXPECT_EQ(raceTileAt(18).effect, RaceTileEffect::rollAgain);
    int glowing = 0;
    for (const RaceTile& tile : tiles) {
        glowing += isGlowingRaceEffect(tile.effect) ? 1 : 0;
        // Works both ways: boosts and slides need a non-zero value, and tiles with other effects
        // must keep 0.
        EXPECT_EQ(tile.value != 0,
                  tile.effect == RaceTileEffect::boost || tile.effect == RaceTileEffect::slide);
    }
    EXPECT_EQ(glowing, 18);
    EXPECT_THROW(raceTileAt(25), ArgumentError);
    EXPECT_EQ(raceRuleRows()[4].name, QStringLiteral("Snare"));
    EXPECT_EQ(raceEffectLook(RaceTileEffect::finish).color, QColor(0xFFFFC107));
    SeededRandom random(3);
    const QString prize = drawRacePrize(random);
    EXPECT_NE(std::find(racePrizes().begin(), racePrizes().end(), prize), racePrizes().end());
}

struct RollCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    RaceActor actor;
    int face;
    // Position, shields, double for the next roll, and snared, in that order.
    LadderRacer racer;
    int rival;
    // The rung before the tile acts: boost_skips_shield reaches 3 and ends at 5.
    int reached;
    LadderRacer after;
    bool swap;
    bool rollAgain;
    const char* message;
};

class LadderRollTest : public ::testing::TestWithParam<RollCase> {};

// The rows pin the order of the climb rules. With both flags set, a 4 doubles to 8, then halves to
// 4, and the flags are used up. Halving rounds up, so a snared 3 climbs 2, and a snared 1 stays a
// 1 and still slips. The surge needs a rival more than 7 rungs ahead.
TEST_P(LadderRollTest, ResolvesClimbAndLanding) {
    const RollCase& c = GetParam();
    SeededRandom random(1);
    const LadderRollResolution result =
        LadderRules::resolveRoll(c.actor, c.face, c.racer, c.rival, random);
    // A racer moved by a tile does not set off the tile it ends on: from 10 a 3 reaches 13, slides
    // to 11 and gets no boost there. A shield spent on a slip can be replaced by the tile
    // underneath, so shielded_slip_on_shield ends with 1 as it began.
    EXPECT_EQ(result.reachedRung, c.reached);
    const RaceTileOutcome& o = result.outcome;
    EXPECT_EQ((LadderRacer{o.position, o.shields, o.doubleNext, o.snared}), c.after);
    // The rules just flag a swap: slip_onto_swap ends at 6 although the rival is at 0. The trade
    // itself is made by LadderRace.
    EXPECT_EQ(o.swap, c.swap);
    EXPECT_EQ(o.rollAgain, c.rollAgain);
    EXPECT_EQ(result.message, QString::fromUtf8(c.message));
}

// One row per case reads better than one field per line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, LadderRollTest,
    ::testing::Values(
        RollCase{"boost_skips_shield", RaceActor::player, 3, {0, 0, false, false}, 0, 3,
                 {5, 0, false, false}, false, false, "You rolled 3. Climb to 3. Boost +2."},
        RollCase{"slide_skips_boost", RaceActor::fate, 3, {10, 0, false, false}, 0, 13,
                 {11, 0, false, false}, false, false, "Fate rolled 3. Climb to 13. Slide -2."},
        RollCase{"slip_from_two", RaceActor::player, 1, {2, 0, false, false}, 0, 0,
                 {0, 0, false, false}, false, false, "You rolled 1. Slip back three."},
        RollCase{"slip_onto_swap", RaceActor::player, 1, {9, 0, false, false}, 0, 6,
                 {6, 0, false, false}, true, false,
                 "You rolled 1. Slip back three. Swap! Trading places."},
        RollCase{"shielded_slip_on_shield", RaceActor::player, 1, {5, 1, false, false}, 0, 5,
                 {5, 1, false, false}, false, false,
                 "You rolled 1. Shield blocked the slip. Shield picked up."},
        RollCase{"shielded_slip_on_momentum", RaceActor::player, 1, {18, 1, false, false}, 0,
                 18, {18, 0, false, false}, false, true,
                 "You rolled 1. Shield blocked the slip."},
        RollCase{"double_and_snare", RaceActor::player, 4, {0, 0, true, true}, 0, 4,
                 {4, 0, false, false}, false, false,
                 "You rolled 4. Double climb: 8. Snared: climb halves to 4. Climb to 4."},
        RollCase{"snared_one_still_slips", RaceActor::player, 1, {8, 0, false, true}, 0, 5,
                 {5, 1, false, false}, false, false,
                 "You rolled 1. Snared: climb halves to 1. Slip back three. Shield picked up."},
        RollCase{"snare_rounds_up", RaceActor::fate, 3, {0, 0, false, true}, 0, 2,
                 {2, 0, false, false}, false, false,
                 "Fate rolled 3. Snared: climb halves to 2. Climb to 2."},
        RollCase{"underdog_surge", RaceActor::player, 3, {0, 0, false, false}, 8, 4,
                 {4, 0, false, false}, false, false,
                 "You rolled 3. Underdog surge +1. Climb to 4."},
        RollCase{"no_surge_at_seven_ahead", RaceActor::player, 3, {0, 0, false, false}, 7, 3,
                 {5, 0, false, false}, false, false, "You rolled 3. Climb to 3. Boost +2."},
        RollCase{"no_surge_on_a_one", RaceActor::player, 1, {0, 0, false, false}, 20, 0,
                 {0, 0, false, false}, false, false, "You rolled 1. Slip back three."},
        RollCase{"finish_from_twenty", RaceActor::player, 5, {20, 0, false, false}, 0, 24,
                 {24, 0, false, false}, false, false, "You rolled 5. Climb to 24."},
        RollCase{"slip_from_twenty_boosts", RaceActor::player, 1, {20, 0, false, false}, 0, 17,
                 {19, 0, false, false}, false, false,
                 "You rolled 1. Slip back three. Boost +2."},
        RollCase{"doubled_three_from_22", RaceActor::player, 3, {22, 0, true, false}, 0, 24,
                 {24, 0, false, false}, false, false,
                 "You rolled 3. Double climb: 6. Climb to 24."},
        RollCase{"snare_ignores_shields", RaceActor::player, 4, {6, 2, false, false}, 0, 10,
                 {10, 2, false, true}, false, false,
                 "You rolled 4. Climb to 10. Snared: next climb halves."},
        RollCase{"shield_blocks_slide", RaceActor::fate, 2, {5, 1, false, false}, 0, 7,
                 {7, 0, false, false}, false, false,
                 "Fate rolled 2. Climb to 7. Shield blocked the slide."},
        RollCase{"double_pickup", RaceActor::player, 4, {10, 0, false, false}, 0, 14,
                 {14, 0, true, false}, false, false,
                 "You rolled 4. Climb to 14. Next roll doubles."}),
    [](const ::testing::TestParamInfo<RollCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(LadderMysteryTest, EachDraw) {
    struct Case {
        int draw;
        int rung;
        int shields;
        RaceTileOutcome expected;
    };
    // Draw 0 boosts by 3, 1 slides by 2, 2 gives a shield, 3 doubles and 4 swaps. Moves stop at
    // the ends: 23 + 3 becomes 24 and 1 - 2 becomes 0. A shield is spent in place of the slide, so
    // with 2 shields at rung 9 the racer stays and keeps 1.
    const Case cases[] = {
        {0, 19, 0, {22, 0, false, false, false, false, "Mystery boost +3."}},
        {0, 23, 0, {24, 0, false, false, false, false, "Mystery boost +3."}},
        {1, 9, 0, {7, 0, false, false, false, false, "Mystery slide -2."}},
        {1, 1, 0, {0, 0, false, false, false, false, "Mystery slide -2."}},
        {1, 9, 2, {9, 1, false, false, false, false, "Mystery slide blocked."}},
        {2, 9, 1, {9, 2, false, false, false, false, "Mystery shield."}},
        {3, 19, 0, {19, 0, true, false, false, false, "Mystery double."}},
        {4, 9, 0, {9, 0, false, false, true, false, "Mystery swap."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LadderRules::applyMystery(c.rung, c.shields, false, false, c.draw), c.expected)
            << "draw " << c.draw << " rung " << c.rung;
    }
    EXPECT_THROW(LadderRules::applyMystery(9, 0, false, false, 5), ArgumentError);
}

TEST(LadderMysteryTest, MysteryRungDrawsEveryKind) {
    QSet<QString> messages;
    SeededRandom random(8);
    for (int i = 0; i < 200; ++i) {
        // Each pass starts again from rung 9 with one shield, so a slide is always the blocked one
        // and the five kinds give exactly five messages. The fixed seed makes the 200 draws the
        // same on each run.
        const RaceTileOutcome outcome = LadderRules::applyTile(9, 1, false, false, random);
        EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Mystery")));
        messages.insert(outcome.message);
    }
    EXPECT_EQ(messages.size(), 5);
}

TEST(LadderRollTest, RejectsImpossibleRolls) {
    SeededRandom random(1);
    // 0 and 7 lie just outside the die's faces, and 25 below is just past the finish.
    EXPECT_THROW(LadderRules::resolveRoll(RaceActor::player, 0, {}, 0, random), ArgumentError);
    EXPECT_THROW(LadderRules::resolveRoll(RaceActor::player, 7, {}, 0, random), ArgumentError);
    EXPECT_THROW(LadderRules::resolveRoll(RaceActor::player, 3, {25, 0, false, false}, 0, random),
                 ArgumentError);
}

} // namespace
} // namespace velmora
