// The quest screen's layout classes and the texts filled from the run.
#include "app/quest/quest_approach.h"
#include "app/quest/quest_hero.h"
#include "app/quest/quest_room.h"
#include "app/quest/screen/quest_roll_layout.h"
#include "app/quest/screen/quest_roll_texts.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Layout = QuestRollLayout;

TEST(QuestRollLayoutTest, SizeClassesFollowTheAvailableArea) {
    const Layout wide = Layout::of(900, 600);
    EXPECT_EQ(wide.mode, Layout::Mode::landscape);
    EXPECT_DOUBLE_EQ(wide.battleStageHeight, 348);
    EXPECT_DOUBLE_EQ(wide.diePanelHeight, 150);

    // Twelve comes off the height before the shares are taken: 1000 - 12 = 988, so the approaches
    // get 0.19 * 988 = 187.72 and the die panel 0.21 * 988 = 207.48.
    const Layout tall = Layout::of(900, 1000);
    EXPECT_EQ(tall.mode, Layout::Mode::stacked);
    EXPECT_TRUE(tall.widePortrait);
    EXPECT_DOUBLE_EQ(tall.approachHeight, 0.19 * 988);
    EXPECT_DOUBLE_EQ(tall.diePanelHeight, 0.21 * 988);
    EXPECT_GE(tall.battleCardHeight, 220);

    const Layout narrow = Layout::of(400, 760);
    EXPECT_EQ(narrow.sizeClass, Layout::SizeClass::compact);
    EXPECT_TRUE(narrow.compact);
    EXPECT_DOUBLE_EQ(narrow.gap, 6);
    EXPECT_DOUBLE_EQ(narrow.approachHeight, 138);

    const Layout low = Layout::of(1000, 1100 - 420);
    EXPECT_EQ(low.mode, Layout::Mode::landscape) << "wider than high and at least 840";
    const Layout shortOne = Layout::of(380, 690);
    EXPECT_EQ(shortOne.sizeClass, Layout::SizeClass::shortClass);
    EXPECT_DOUBLE_EQ(shortOne.sidePadding, 8);
    EXPECT_GE(shortOne.battleCardHeight, 156);
    EXPECT_LE(shortOne.battleStageHeight, 150);

    const Layout regular = Layout::of(420, 900);
    EXPECT_EQ(regular.sizeClass, Layout::SizeClass::regular);
    EXPECT_DOUBLE_EQ(regular.battleStageHeight, std::clamp(regular.battleCardHeight - 86, 104.0, 174.0));
    // Either side alone makes the setup compact: 879 is one short in height and 429 one short in
    // width, while 430 by 880 meets both limits exactly.
    EXPECT_TRUE(Layout::setupCompact(500, 879));
    EXPECT_TRUE(Layout::setupCompact(429, 900));
    EXPECT_FALSE(Layout::setupCompact(430, 880));
}

TEST(QuestRollTextsTest, HeroCardsAndApproachTitles) {
    const QuestHero& seeker = questHeroes()[1];
    EXPECT_EQ(QuestRollTexts::heroCompactLine(seeker), "HP 7 \u2022 Sup 4 \u2022 d6 +1");
    EXPECT_EQ(QuestRollTexts::heroPills(seeker), (QStringList{"HP 7", "Supply 4", "d6 +1", "d20 +1"}));
    EXPECT_EQ(QuestRollTexts::approachTitle(questApproaches()[0]), "Scout d6");
    EXPECT_EQ(QuestRollTexts::dieColor(DieKind::d12), QuestRollTexts::kPurpleAccent);
}

TEST(QuestRollTextsTest, StatsPillsDropEmptyOnesWhenCompact) {
    // The room index counts from 0, so 2 reads "Room 3/5". The statistics are HP 5, supplies 2,
    // spark 0, clues 1, guard 0, renown 4 and enemy HP 9; guard and enemy HP get no pill, and the
    // zero spark disappears from the compact list.
    QuestRollTexts::RunFigures f{2, 3, QuestStats{5, 2, 0, 1, 0, 4, 9}};
    QStringList full;
    for (const auto& p : QuestRollTexts::statsPills(f, false)) {
        full << p.text;
    }
    EXPECT_EQ(full, (QStringList{"Room 3/5", "Turn 3", "HP 5", "Supply 2", "Spark 0", "Renown 4", "Clues 1"}));
    QStringList compact;
    for (const auto& p : QuestRollTexts::statsPills(f, true)) {
        compact << p.text;
    }
    EXPECT_EQ(compact, (QStringList{"Room 3/5", "T3", "HP 5", "Sup 2", "Renown 4", "Clues 1"}));
}

TEST(QuestRollTextsTest, MapTilesMarkDoneCurrentAndUpcomingRooms) {
    // Room index 1 is the current one, so tile 0 is done and shows a check mark, tile 1 carries
    // the emoji passed in, and tile 4 still shows its enemy.
    const auto tiles = QuestRollTexts::mapTiles(1, "🧭", false, false, 72);
    ASSERT_EQ(tiles.size(), 5);
    EXPECT_EQ(tiles[0].emoji, "\u2713");
    EXPECT_EQ(tiles[0].caption, "Moss");
    EXPECT_TRUE(tiles[0].barDone);
    EXPECT_EQ(tiles[1].state, QuestRollTexts::TileState::current);
    EXPECT_EQ(tiles[1].caption, "Here");
    EXPECT_EQ(tiles[1].emoji, "🧭");
    EXPECT_FALSE(tiles[1].barDone);
    EXPECT_EQ(tiles[4].emoji, questRooms()[4].enemyEmoji);
    EXPECT_EQ(tiles[4].caption, "Crown");
    EXPECT_TRUE(QuestRollTexts::mapTiles(0, "x", false, true, 43)[0].caption.isEmpty());
    // With the third argument true even the last room counts as done, so no tile says "Here".
    for (const auto& tile : QuestRollTexts::mapTiles(4, "x", true, false, 72)) {
        EXPECT_EQ(tile.state, QuestRollTexts::TileState::done);
        EXPECT_NE(tile.caption, "Here");
    }
}

TEST(QuestRollTextsTest, DiePanelAndResultTexts) {
    const QuestApproach& clash = questApproaches()[1];
    // The caption follows the rolls as they fill in: with none it is the line passed last, with
    // the hero's die it announces the enemy's roll, and with both it shows the two results.
    QuestRolls rolls;
    EXPECT_EQ(QuestRollTexts::diePanelCaption(rolls, clash, "Key Imp", "Lantern Warden rolls D8."),
              "Lantern Warden rolls D8.");
    rolls.d8 = 7;
    EXPECT_EQ(QuestRollTexts::diePanelCaption(rolls, clash, "Key Imp", "x"), "You rolled 7  \u2022  Key Imp rolling\u2026");
    rolls.threat = 2;
    EXPECT_EQ(QuestRollTexts::diePanelCaption(rolls, clash, "Key Imp", "x"), "You rolled 7  \u2022  Key Imp rolled 2");
    EXPECT_EQ(QuestRollTexts::diceStagePill(false, 8), "Loading dice");
    EXPECT_EQ(QuestRollTexts::diceStagePill(true, 8), "DICE d8");
    EXPECT_EQ(QuestRollTexts::diceStateText(false, false), "Waking");
    // The hero's bar turns red at exactly 0.35, so the limit itself belongs to the low side.
    EXPECT_EQ(QuestRollTexts::heroBarColor(0.36), QuestRollTexts::kTealAccent);
    EXPECT_EQ(QuestRollTexts::heroBarColor(0.35), QuestRollTexts::kRedAccent);
    EXPECT_EQ(QuestRollTexts::enemyBarColor(0.2), QuestRollTexts::kAmberAccent);
    // A maximum of 0 gives an empty bar instead of a division by zero, and 9 of 8 HP is held at a
    // full one.
    EXPECT_DOUBLE_EQ(QuestRollTexts::hpFraction(3, 0), 0);
    EXPECT_DOUBLE_EQ(QuestRollTexts::hpFraction(9, 8), 1);
    const QuestStats s{6, 2, 1, 3, 0, 17, 0};
    EXPECT_EQ(QuestRollTexts::completeText(true, s), "Renown 17 with 6 HP, 2 supplies, and 1 spark.");
    EXPECT_EQ(QuestRollTexts::shareStatistics(s), "HP 6 \u00B7 Supplies 2 \u00B7 Spark 1 \u00B7 Clues 3");
    // The last box belongs to the enemy: its label comes from the 20 passed here and its value
    // from the threat of 2, not from the hero's own d20, which was never rolled.
    const auto boxes = QuestRollTexts::dieBoxes(rolls, 20);
    EXPECT_EQ(boxes[0].value, "-");
    EXPECT_EQ(boxes[1].value, "7");
    EXPECT_EQ(boxes[4].label, "D20");
    EXPECT_EQ(boxes[4].value, "2");
}

} // namespace
} // namespace velmora
