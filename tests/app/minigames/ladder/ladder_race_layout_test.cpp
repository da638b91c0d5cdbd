// The race page's geometry and fixed texts: layout thresholds, the snaking
// cell order, marker placement and sharing, the badge and share texts, and
// the dice table's look in a theme.
#include "app/minigames/ladder/ladder_dice_look.h"
#include "app/minigames/ladder/ladder_race_labels.h"
#include "app/minigames/ladder/ladder_race_layout.h"
#include "app/services/cosmetic_theme.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// 900 / 590 is about 1.53 and counts as landscape, while 900 / 600 is exactly 1.5 and does not.
// 855 / 590, about 1.45, fails as well.
TEST(LadderRaceLayoutTest, LandscapeAndCompactThresholds) {
    EXPECT_TRUE(LadderRaceLayout::isLandscape(900, 590));
    EXPECT_FALSE(LadderRaceLayout::isLandscape(900, 600));
    EXPECT_TRUE(LadderRaceLayout::isCompact(600));
    EXPECT_FALSE(LadderRaceLayout::isCompact(720));
    EXPECT_FALSE(LadderRaceLayout::isLandscape(855, 590));
}

TEST(LadderRaceLayoutTest, CellsSnakeFromBottomLeftToTopRight) {
    // Slots count row by row from the top left, five to a row, so rung 4 is in slot 24 and rung 5
    // right above it in slot 19. The mapping is its own inverse (rung 0 is in slot 20, rung 20 in
    // slot 0), so the table reads the same from rung to slot and from slot to rung.
    const std::array<int, 25> expected{20, 21, 22, 23, 24, 19, 18, 17, 16, 15, 10, 11, 12,
                                       13, 14, 9,  8,  7,  6,  5,  0,  1,  2,  3,  4};
    EXPECT_EQ(LadderRaceLayout::displayIndexes(), expected);
    EXPECT_EQ(LadderRaceLayout::slotOfRung(0), 20);
    EXPECT_EQ(LadderRaceLayout::slotOfRung(24), 4);
    EXPECT_EQ(LadderRaceLayout::slotOfRung(19), 5);
}

TEST(LadderRaceLayoutTest, MarkersSitInTheirCellAndMoveApartOnASharedRung) {
    // 81.2 is what five cells get when four gaps of 6 are taken from 430: (430 - 24) / 5. A column
    // step is then 87.2, so 378.4 below is four steps plus 29.6 inside the cell. The 4 is a
    // display slot in the top row, not rung 4, which lies in the bottom row.
    EXPECT_NEAR(LadderRaceLayout::cellSize(430), 81.2, 1e-9);
    const QPointF top = LadderRaceLayout::markerPlacement(4, 430, 0);
    EXPECT_NEAR(top.x(), 378.4, 1e-9);
    EXPECT_NEAR(top.y(), 47.464, 1e-9);
    // Clamped into the board.
    EXPECT_EQ(LadderRaceLayout::markerPlacement(0, 10, -9), QPointF(0, 0));
    // Equal positions push the markers 9 to either side, 18 apart; with different positions both
    // shifts are 0.
    EXPECT_EQ(LadderRaceLayout::markerShift(true, 0, 0), -9);
    EXPECT_EQ(LadderRaceLayout::markerShift(false, 0, 0), 9);
    EXPECT_EQ(LadderRaceLayout::markerShift(true, 3, 0), 0);
    EXPECT_EQ(LadderRaceLayout::markerShift(false, 3, 0), 0);
}

TEST(LadderRaceLabelsTest, LaunchBadgeTakesTheFirstMatch) {
    struct Case {
        bool available, rolling;
        RaceActor turn;
        bool holding;
        double power;
        const char* text;
    };
    // An unavailable die wins over rolling and holding. A hold shows its power as a rounded
    // percentage, so 0.605 gives 61. The last row has Fate's turn but no roll, and still invites a
    // tap.
    const Case cases[] = {
        {false, true, RaceActor::player, true, 0.5, "CHARGING"},
        {true, false, RaceActor::player, true, 0.18, "POWER 18"},
        {true, false, RaceActor::player, true, 0.605, "POWER 61"},
        {true, false, RaceActor::player, true, 1.0, "POWER 100"},
        {true, true, RaceActor::player, false, 0.18, "YOU ROLL"},
        {true, true, RaceActor::fate, false, 0.18, "FATE ROLLS"},
        {true, false, RaceActor::fate, false, 0.18, "TAP / FLICK"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LadderRaceLabels::launchBadge(c.available, c.rolling, c.turn, c.holding, c.power),
                  QString::fromUtf8(c.text));
    }
    // The second check compares two icons with each other, not by name, so it holds as long as the
    // first argument makes a difference.
    EXPECT_EQ(LadderRaceLabels::launchBadgeIcon(true, true), QStringLiteral("bolt"));
    EXPECT_NE(LadderRaceLabels::launchBadgeIcon(true, false), LadderRaceLabels::launchBadgeIcon(false, false));
}

TEST(LadderRaceLabelsTest, ResultAndShareTexts) {
    EXPECT_EQ(LadderRaceLabels::turnBadge(RaceActor::player), QStringLiteral("YOU"));
    EXPECT_EQ(LadderRaceLabels::turnBadge(RaceActor::fate), QStringLiteral("FATE"));
    EXPECT_EQ(LadderRaceLabels::shareResult(true), QStringLiteral("You won!"));
    EXPECT_EQ(LadderRaceLabels::shareResult(false), QStringLiteral("Fate won"));
    EXPECT_EQ(LadderRaceLabels::rewardHeadline(false), QStringLiteral("Fate reached the top"));
    EXPECT_EQ(LadderRaceLabels::shareStatistic(7, 6), QStringLiteral("Your rolls 7 · Fate rolls 6"));
    EXPECT_EQ(LadderRaceLabels::diePanelName(false),
              QStringLiteral("Roll the Lucky Ladder die — tap or flick"));
    EXPECT_EQ(LadderRaceLabels::diePanelName(true), QStringLiteral("Start a new Lucky Ladder race"));
}

TEST(LadderDiceLookTest, TakesTheThemesColoursWithFallbacks) {
    CosmeticTheme theme = cosmeticThemes().front();
    // The theme is a copy, so the shared list stays as it was. Replacing the whole map leaves a
    // colour for the d8 alone, which forces the d20 onto its fallback.
    theme.diceColors = {{8, 0xFF112233}};
    const Dice3dLook look = ladderDiceLook(theme, true);
    EXPECT_EQ(look.tableColor, theme.panel);
    EXPECT_EQ(look.skyFogColor, theme.deep);
    EXPECT_EQ(look.lightColorA, theme.primary);
    EXPECT_EQ(look.lightColorB, theme.secondary);
    EXPECT_EQ(look.styleKey, theme.id);
    EXPECT_EQ(look.dieColors.value(DieKind::d8), 0xFF112233u);
    // No d6 colour either: the fixed blue.
    EXPECT_EQ(look.dieColors.value(DieKind::d20), 0xFF1565C0u);
    EXPECT_FALSE(look.antialias);
    EXPECT_FALSE(look.centerFraming);
    EXPECT_DOUBLE_EQ(look.distanceScale, 0.98);
    EXPECT_DOUBLE_EQ(look.elevationDegrees, 27.0);
    EXPECT_TRUE(look.reducedMotion);
}

} // namespace
} // namespace velmora
