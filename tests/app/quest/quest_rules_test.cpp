/*
 * Pins the quest's rules as plain input and output, with no screen, timer or random draw involved.
 * The tables of heroes, approaches and rooms come first, then the small helpers for dice, threat
 * damage, loot and titles, since a turn is put together from those parts. Whole turns follow:
 * statistics and a set of rolls go into resolveTurn, and new statistics, damage, outcome and log
 * lines come out, compared with rows worked out by hand. A last sweep runs the valid faces of both
 * dice through each hero, approach and room and checks ranges instead of exact values.
 */
#include "app/quest/quest_rules.h"

#include "app/platform/errors.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace velmora {

// Lets a failed comparison print the fields by name. GoogleTest finds it by argument-dependent
// lookup, so it has to sit in the namespace of QuestStats; inside the unnamed namespace below it
// would not be found and the output would fall back to a generic form.
void PrintTo(const QuestStats& s, std::ostream* out) {
    *out << "{hp " << s.hp << ", supplies " << s.supplies << ", spark " << s.spark << ", clues "
         << s.clues << ", guard " << s.guard << ", renown " << s.renown << ", enemyHp " << s.enemyHp
         << "}";
}

namespace {

// Looks a hero up by id. The id must be in the table, because the search result is dereferenced
// directly.
const QuestHero& hero(const char* id) {
    const auto& heroes = questHeroes();
    return *std::find_if(heroes.begin(), heroes.end(),
                         [&](const QuestHero& h) { return h.id == QLatin1String(id); });
}

// Fills only the die that the approach throws, plus the threat, and leaves the other dice empty.
// Nothing is range-checked here, which lets the rejection test build impossible rolls with the
// same helper.
QuestRolls rollsFor(QuestApproachKind kind, int roll, int threat) {
    QuestRolls rolls;
    rolls.setDie(questApproach(kind).die, roll);
    rolls.threat = threat;
    return rolls;
}

TEST(QuestTablesTest, RowsAndStartingPicks) {
    ASSERT_EQ(questHeroes().size(), 3);
    EXPECT_EQ(initialQuestHero().name, QStringLiteral("Lantern Warden"));
    EXPECT_EQ(hero("seeker").d20Bonus, 1);
    EXPECT_EQ(hero("spark").bonusFor(DieKind::d12), 2);

    ASSERT_EQ(questApproaches().size(), 4);
    EXPECT_EQ(initialQuestApproach().label, QStringLiteral("Scout"));
    const QuestApproach& dare = questApproach(QuestApproachKind::dare);
    EXPECT_EQ(dare.dieName(), QStringLiteral("d20"));
    EXPECT_EQ(dare.bonusFor(DieKind::d8), 1);
    // Looking each row up by its own kind must give the same row back, so two rows sharing a kind
    // would fail here.
    for (const QuestApproach& approach : questApproaches()) {
        EXPECT_EQ(questApproach(approach.kind), approach);
    }

    ASSERT_EQ(questRooms().size(), kQuestRoomCount);
    // An index outside the table is held to its ends: -3 gives the first room and 9 the last.
    EXPECT_EQ(questRoomAt(-3).name, QStringLiteral("Moss Gate"));
    EXPECT_EQ(questRoomAt(9).enemy, QStringLiteral("Crown Wraith"));
    // The rooms pay 2, 3, 3, 4 and 5 renown in order, which adds up to 17.
    int renown = 0;
    for (const QuestRoom& room : questRooms()) {
        renown += room.renown;
    }
    // Without dare bonuses a clean run stops one short of "Mythic Clear".
    EXPECT_EQ(renown, 17);
}

TEST(QuestTablesTest, StartingStatistics) {
    // The fields run HP, supplies, spark, clues, guard, renown, enemy HP. The closing 7 is the HP
    // of the first room's enemy, so it is the same for all three heroes.
    EXPECT_EQ(QuestStats::forStart(hero("warden")), (QuestStats{8, 3, 0, 0, 0, 0, 7}));
    EXPECT_EQ(QuestStats::forStart(hero("seeker")), (QuestStats{7, 4, 0, 0, 0, 0, 7}));
    EXPECT_EQ(QuestStats::forStart(hero("spark")), (QuestStats{7, 3, 1, 0, 0, 0, 7}));
}

TEST(QuestRulesTest, DieTextsAndDiceSets) {
    // The first character is skipped without being looked at, so "x20" still gives 20. A rest that
    // is empty, not a number, zero or negative falls back to 6.
    const std::pair<const char*, int> texts[] = {
        {"d6", 6}, {"d8", 8}, {"d12", 12}, {"d20", 20}, {"x20", 20}, {"dx", 6}, {"", 6}, {"d", 6},
        {"d0", 6}, {"d-4", 6}};
    for (const auto& [text, sides] : texts) {
        EXPECT_EQ(QuestRules::dieSides(QString::fromLatin1(text)), sides) << text;
    }
    EXPECT_EQ(QuestRules::specForSides(8), DiceSpec::d8());
    EXPECT_EQ(QuestRules::specForSides(12), DiceSpec::d12());
    EXPECT_EQ(QuestRules::specForSides(20), DiceSpec::d20());
    // Sides without a spec of their own end up on the d6, even real dice such as 4 and 10.
    for (int other : {6, 0, 4, 10, 100}) {
        EXPECT_EQ(QuestRules::specForSides(other), DiceSpec::d6()) << other;
    }
}

TEST(QuestRulesTest, ThreatTable) {
    struct Case {
        int enemyDie;
        int threat;
        int damage;
    };
    // The damage steps depend on the band the enemy's die falls into: up to 6, up to 8, up to 12,
    // and above. A die between two sizes takes the larger band, so 7 behaves as a d8, 9 as a d12
    // and 13 as a d20. The rows sit on both sides of the steps: on a d12 a threat of 5 does 1, 6
    // does 2, 9 still does 2 and 10 does 4.
    const Case cases[] = {
        {6, 1, 1},   {6, 4, 1},   {6, 5, 2},   {6, 6, 2},   {4, 4, 1},   {8, 4, 1},
        {8, 5, 2},   {8, 6, 2},   {8, 7, 3},   {7, 8, 3},   {12, 4, 1},  {12, 5, 1},
        {12, 6, 2},  {12, 9, 2},  {12, 10, 4}, {9, 12, 4},  {20, 4, 1},  {20, 6, 1},
        {20, 7, 2},  {20, 12, 2}, {20, 13, 4}, {20, 17, 4}, {20, 18, 5}, {13, 20, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(QuestRules::threatDamage(c.enemyDie, c.threat), c.damage)
            << "d" << c.enemyDie << " T " << c.threat;
    }
}

TEST(QuestRulesTest, LootByApproach) {
    const QuestRoom& room = questRoomAt(1);
    const QString cleared = QStringLiteral("Cleared Glass Causeway. +3 renown.");
    struct Case {
        QuestApproachKind kind;
        int roll;
        QuestLoot loot;
    };
    // The loot fields run renown, supply, spark, clue, lines. Scout and wonder get their extra
    // even on rolls of 1 and 2, while clash needs a 6 and dare a 12; the rows with 5 and 11 show
    // the roll just below, which pays the room's renown alone.
    const Case cases[] = {
        {QuestApproachKind::scout, 1, {3, 0, 0, 1, {cleared, QStringLiteral("Found a clue for the road.")}}},
        {QuestApproachKind::clash, 6, {3, 1, 0, 0, {cleared, QStringLiteral("Recovered a supply.")}}},
        {QuestApproachKind::clash, 5, {3, 0, 0, 0, {cleared}}},
        {QuestApproachKind::wonder, 2, {3, 0, 1, 0, {cleared, QStringLiteral("Banked a spark.")}}},
        {QuestApproachKind::dare, 12, {3, 1, 1, 0, {cleared, QStringLiteral("Dare loot: supply and spark.")}}},
        {QuestApproachKind::dare, 11, {3, 0, 0, 0, {cleared}}},
    };
    for (const Case& c : cases) {
        const QuestLoot loot = QuestRules::roomReward(questApproach(c.kind), c.roll, room);
        EXPECT_EQ(loot.renown, c.loot.renown);
        EXPECT_EQ(loot.supply, c.loot.supply) << int(c.kind) << " R " << c.roll;
        EXPECT_EQ(loot.spark, c.loot.spark) << int(c.kind) << " R " << c.roll;
        EXPECT_EQ(loot.clue, c.loot.clue) << int(c.kind) << " R " << c.roll;
        EXPECT_EQ(loot.lines, c.loot.lines) << int(c.kind) << " R " << c.roll;
    }
}

TEST(QuestRulesTest, ResultTitles) {
    // The steps lie at 18 and 12 renown, each tested with the value just below it. A lost run gets
    // the same title whatever its renown, so 30 does not help.
    const std::tuple<bool, int, const char*> cases[] = {
        {true, 25, "Mythic Clear"},  {true, 18, "Mythic Clear"}, {true, 17, "Bright Clear"},
        {true, 12, "Bright Clear"},  {true, 11, "Scrappy Clear"}, {true, 0, "Scrappy Clear"},
        {false, 30, "Forced Retreat"}, {false, 0, "Forced Retreat"}};
    for (const auto& [won, renown, title] : cases) {
        EXPECT_EQ(QuestRules::resultTitle(won, renown), QString::fromUtf8(title)) << renown;
    }
}

// One turn, worked out by hand from the rules.
struct TurnCase {
    // Becomes the last part of the test's name through the generator at the end of the table, so
    // it must be unique and made of letters and digits.
    const char* name;
    const char* heroId;
    QuestApproachKind approach;
    int roomIndex;
    // The statistics on entering the turn, with enemyHp already belonging to the room at
    // roomIndex.
    QuestStats before;
    int roll;
    int threat;
    QuestStats after;
    // The full damage of the strike, not cut to what the enemy had left: ScoutClearsAndClamps
    // deals 3 to an enemy with 2 HP.
    int damage;
    // True when the hero lost HP to the answer. In DareStumbleBacklash the guard blocks the attack
    // itself, yet the backlash still makes this true.
    bool enemyHit;
    QuestTurnOutcome outcome;
    // The log lines in the order the turn produced them; the comparison is exact, so the order of
    // the rule steps is pinned too.
    QStringList lines;
};

class QuestTurnTest : public ::testing::TestWithParam<TurnCase> {};

// Runs one row through resolveTurn and compares each part of the result. The two rolls must also
// come back unchanged, as bonuses belong to totals and damage, not to the faces reported.
TEST_P(QuestTurnTest, ResolvesAsWorkedOut) {
    const TurnCase& c = GetParam();
    const QuestTurnResult result =
        QuestRules::resolveTurn(hero(c.heroId), questApproach(c.approach), c.roomIndex, c.before,
                                rollsFor(c.approach, c.roll, c.threat));
    EXPECT_EQ(result.stats, c.after);
    EXPECT_EQ(result.damage, c.damage);
    EXPECT_EQ(result.enemyHit, c.enemyHit);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.lines, c.lines);
    EXPECT_EQ(result.playerRoll, c.roll);
    EXPECT_EQ(result.threatRoll, c.threat);
}

using K = QuestApproachKind;
using O = QuestTurnOutcome;

// ClashClearsWithSupplyAndHeal, followed through: the strike of 7 beats the 4 HP left, so the
// enemy gives no answer and the threat of 1 goes unused. The spent clue takes clues from 1 to 0,
// the room adds 3 renown to 5, the recovered supply would make 7 and is cut to 6, and the breather
// lifts HP from 3 to 6. In FailedClashSpendsSpark the enemy survives with 12 of 16, and its 18 on
// a d20 does 5, taking HP from 7 to 2.
INSTANTIATE_TEST_SUITE_P(
    Turns, QuestTurnTest,
    ::testing::Values(
        // 1 + 1 + 1 for a successful 6, then + 1 for the weak spot; the new guard eats the answer.
        TurnCase{"ScoutSixSucceeds", "warden", K::scout, 0, {8, 3, 0, 0, 0, 0, 7}, 6, 5,
                 {8, 3, 0, 1, 0, 0, 3}, 4, false, O::exchange,
                 {"Scout found a weak spot. +2 guard.", "Scout dealt 4 damage.", "Guard blocked 2.",
                  "Key Imp missed."}},
        // A clue only raises the scout total; it is never spent on a scout.
        TurnCase{"ScoutEdgeDodges", "seeker", K::scout, 1, {7, 4, 0, 1, 0, 0, 9}, 6, 7,
                 {7, 4, 0, 2, 0, 0, 5}, 4, false, O::exchange,
                 {"Scout found a weak spot. +2 guard.", "Scout dealt 4 damage.", "Guard blocked 2.",
                  "Scout edge dodged 1.", "Mirror Shade missed."}},
        TurnCase{"ScoutMissWithoutSupplies", "warden", K::scout, 1, {8, 0, 0, 0, 0, 0, 9}, 1, 8,
                 {6, 0, 0, 0, 0, 0, 8}, 1, true, O::exchange,
                 {"Scout missed, but kept moving.", "Scout dealt 1 damage.", "Guard blocked 1.",
                  "Mirror Shade hit for 2."}},
        // The spent supply is gone before the answer, so nothing softens the blow.
        TurnCase{"ScoutMissToDefeat", "warden", K::scout, 3, {1, 1, 0, 0, 0, 4, 12}, 1, 12,
                 {0, 0, 0, 0, 0, 4, 11}, 1, true, O::defeat,
                 {"Scout missed. Spent supply for cover.", "Scout dealt 1 damage.",
                  "Guard blocked 1.", "Vault Fiend hit for 3."}},
        // Guard 4 + 2 and clues 6 + 1 + 1 are cut back at the end; full HP gets no breather.
        TurnCase{"ScoutClearsAndClamps", "seeker", K::scout, 0, {7, 2, 0, 6, 4, 0, 2}, 4, 6,
                 {7, 2, 0, 6, 5, 2, 0}, 3, false, O::roomCleared,
                 {"Scout found a weak spot. +2 guard.", "Scout dealt 3 damage.",
                  "Cleared Moss Gate. +2 renown.", "Found a clue for the road."}},
        // The Warden's d8 bonus counts in the total and again in the base damage.
        TurnCase{"WardenClashClears", "warden", K::clash, 0, {8, 3, 0, 0, 0, 0, 7}, 5, 6,
                 {8, 3, 0, 0, 0, 2, 0}, 7, false, O::roomCleared,
                 {"Clash cracked Key Imp.", "Clash dealt 7 damage.", "Cleared Moss Gate. +2 renown."}},
        TurnCase{"FailedClashSpendsSpark", "spark", K::clash, 4, {7, 0, 1, 0, 0, 0, 16}, 6, 18,
                 {2, 0, 0, 0, 0, 0, 12}, 4, true, O::exchange,
                 {"Clash glanced off.", "Spark charged the hit.", "Clash dealt 4 damage.",
                  "Crown Wraith hit for 5."}},
        TurnCase{"ClashClearsWithSupplyAndHeal", "seeker", K::clash, 2, {3, 6, 0, 1, 0, 5, 4}, 8, 1,
                 {6, 6, 0, 0, 0, 8, 0}, 7, false, O::roomCleared,
                 {"Clash cracked Page Hex.", "Spent a clue for +1 damage.", "Clash dealt 7 damage.",
                  "Cleared Clock Library. +3 renown.", "Recovered a supply.",
                  "Caught your breath. +3 HP."}},
        // 1 + 4 + 1 + 3, + 5 for the perfect strike, + 1 for the clue; supplies soften a 4.
        TurnCase{"DarePerfectStrike", "seeker", K::dare, 4, {7, 4, 0, 1, 0, 0, 16}, 20, 13,
                 {4, 3, 0, 0, 0, 2, 1}, 15, true, O::exchange,
                 {"Perfect fate strike.", "Spent a clue for +1 damage.", "Dare dealt 15 damage.",
                  "Supply softened the blow.", "Crown Wraith hit for 3."}},
        TurnCase{"DareBentFate", "warden", K::dare, 2, {8, 3, 0, 0, 0, 3, 10}, 16, 8,
                 {6, 2, 0, 0, 0, 4, 3}, 7, true, O::exchange,
                 {"Fate bent your way.", "Dare dealt 7 damage.", "Supply softened the blow.",
                  "Page Hex hit for 2."}},
        // The backlash lands even after the guard took the whole attack.
        TurnCase{"DareStumbleBacklash", "warden", K::dare, 0, {8, 0, 0, 0, 3, 0, 7}, 1, 2,
                 {7, 0, 0, 0, 2, 0, 6}, 1, true, O::exchange,
                 {"Dare stumbled.", "Dare dealt 1 damage.", "Guard blocked 1.",
                  "Dare backlash added 1 damage.", "Key Imp hit for 1."}},
        // A failed wonder of 8 still heals while a spark is left.
        TurnCase{"WonderMissStillPatches", "warden", K::wonder, 4, {5, 2, 1, 0, 0, 0, 16}, 8, 7,
                 {4, 2, 1, 0, 0, 0, 12}, 4, true, O::exchange,
                 {"Spark patched 1 HP.", "Wonder dealt 4 damage.", "Crown Wraith hit for 2."}},
        TurnCase{"WonderFizzles", "warden", K::wonder, 0, {8, 3, 0, 0, 0, 0, 7}, 3, 6,
                 {6, 3, 0, 0, 0, 0, 6}, 1, true, O::exchange,
                 {"Wonder fizzled.", "Wonder dealt 1 damage.", "Key Imp hit for 2."}},
        // The fifth room's loot, heal and renown count; spark 6 + 1 + 1 is cut to 6.
        TurnCase{"WonderClearsFinalRoom", "seeker", K::wonder, 4, {3, 6, 6, 6, 0, 12, 2}, 12, 20,
                 {7, 6, 6, 5, 0, 17, 0}, 9, false, O::victory,
                 {"Wonder sparked. Magic damage up.", "Spark patched 1 HP.",
                  "Spent a clue for +1 damage.", "Wonder dealt 9 damage.",
                  "Cleared Crown Door. +5 renown.", "Banked a spark.",
                  "Caught your breath. +3 HP."}}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST(QuestRulesTest, RejectsMissingOrImpossibleRolls) {
    const QuestHero& warden = initialQuestHero();
    const QuestApproach& clash = questApproach(QuestApproachKind::clash);
    const QuestStats stats = QuestStats::forStart(warden);
    // A d6 was thrown although clash needs the d8, so the hero's roll counts as missing.
    QuestRolls onlyD6;
    onlyD6.d6 = 4;
    onlyD6.threat = 3;
    // The other cases are a 9 and a 0 on the d8, a threat of 7 from an enemy with a d6, and a
    // valid 4 on the d8 with no threat at all.
    const QuestRolls cases[] = {onlyD6, rollsFor(QuestApproachKind::clash, 9, 3),
                                rollsFor(QuestApproachKind::clash, 0, 3),
                                rollsFor(QuestApproachKind::clash, 4, 7),
                                QuestRolls{std::nullopt, 4, std::nullopt, std::nullopt, std::nullopt}};
    for (const QuestRolls& rolls : cases) {
        try {
            QuestRules::resolveTurn(warden, clash, 0, stats, rolls);
            // Reached only when resolveTurn returns normally. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << "accepted impossible rolls";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.name(), "rolls");
        }
    }
}

// Every roll pair in every room from a few states keeps the statistics in range.
TEST(QuestRulesTest, EveryTurnStaysInBounds) {
    // One hero about to fall against an enemy about to fall, one with supplies, spark, clues and
    // guard already at their limits, and one in between with a little of everything.
    const QuestStats states[] = {{1, 0, 0, 0, 0, 0, 1}, {8, 6, 6, 6, 5, 20, 16}, {4, 1, 1, 1, 1, 3, 5}};
    for (const QuestHero& h : questHeroes()) {
        for (const QuestApproach& approach : questApproaches()) {
            for (int roomIndex = 0; roomIndex < kQuestRoomCount; ++roomIndex) {
                const QuestRoom& room = questRoomAt(roomIndex);
                for (QuestStats before : states) {
                    // The states are shared by all heroes and rooms, so HP above this hero's or
                    // this enemy's maximum is cut first; otherwise the upper bound below could
                    // fail because of the input alone.
                    before.hp = std::min(before.hp, h.maxHp);
                    before.enemyHp = std::min(before.enemyHp, room.enemyHp);
                    for (int r = 1; r <= sides(approach.die); ++r) {
                        for (int t = 1; t <= room.enemyDie; ++t) {
                            const QuestTurnResult result = QuestRules::resolveTurn(
                                h, approach, roomIndex, before, rollsFor(approach.kind, r, t));
                            const QuestStats& s = result.stats;
                            // Even the worst strike does 1 damage, so a fight cannot stall.
                            ASSERT_GE(result.damage, 1);
                            ASSERT_TRUE(s.hp >= 0 && s.hp <= h.maxHp);
                            ASSERT_TRUE(s.supplies >= 0 && s.supplies <= 6);
                            ASSERT_TRUE(s.spark >= 0 && s.spark <= 6);
                            ASSERT_TRUE(s.clues >= 0 && s.clues <= 6);
                            ASSERT_TRUE(s.guard >= 0 && s.guard <= 5);
                            ASSERT_GE(s.renown, before.renown);
                            // Damage may exceed the HP left, so the remainder stops at 0 rather
                            // than going negative.
                            ASSERT_EQ(s.enemyHp, std::max(before.enemyHp - result.damage, 0));
                            // A surviving enemy has the last word, a line starting with its name
                            // such as "Key Imp missed."; after a clear the last line is about the
                            // room or its loot.
                            ASSERT_EQ(result.lines.last().startsWith(room.enemy),
                                      s.enemyHp > 0);
                            const bool cleared = s.enemyHp == 0;
                            // HP of 0 is tested before the clear, and a cleared room is a victory
                            // only at index 4, the last of the five.
                            const QuestTurnOutcome expected =
                                s.hp == 0 ? O::defeat
                                : cleared ? (roomIndex == 4 ? O::victory : O::roomCleared)
                                          : O::exchange;
                            ASSERT_EQ(result.outcome, expected);
                        }
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace velmora
