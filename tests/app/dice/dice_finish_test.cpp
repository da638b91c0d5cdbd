/*
 * Checks how a dice finish turns into text and into die colours. A small theme with one distinct
 * colour per kind is passed to both finishes: the themed one must hand those colours back, the
 * classic one must ignore them.
 */
#include "app/dice/dice_finish.h"
#include "app/services/cosmetic_theme.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The last digits of each colour repeat the die's side count, so a swap between kinds can be read
// from the failure: 0xFF000012 belongs to the d12.
CosmeticTheme themeWithDiceColors() {
    CosmeticTheme theme{};
    theme.id = QStringLiteral("test");
    theme.diceColors = {{6, 0xFF000006}, {8, 0xFF000008}, {12, 0xFF000012}, {20, 0xFF000020}};
    return theme;
}

TEST(DiceFinishTest, TextForms) {
    EXPECT_EQ(finishName(DiceFinish::classicWhite), QStringLiteral("classicWhite"));
    EXPECT_EQ(finishName(DiceFinish::themed), QStringLiteral("themed"));
    EXPECT_EQ(toString(DiceFinish::classicWhite), QStringLiteral("DiceFinish.classicWhite"));
    EXPECT_EQ(toString(DiceFinish::themed), QStringLiteral("DiceFinish.themed"));
    EXPECT_EQ(defaultDiceFinish, DiceFinish::classicWhite);
}

TEST(DiceFinishTest, ColoursEveryKind) {
    const CosmeticTheme theme = themeWithDiceColors();
    const std::map<DieKind, quint32> white = dieColors(DiceFinish::classicWhite, theme);
    const std::map<DieKind, quint32> themed = dieColors(DiceFinish::themed, theme);
    const std::map<DieKind, quint32> expectedThemed{{DieKind::d6, 0xFF000006},
                                                    {DieKind::d8, 0xFF000008},
                                                    {DieKind::d12, 0xFF000012},
                                                    {DieKind::d20, 0xFF000020}};
    EXPECT_EQ(themed, expectedThemed);
    // An empty map would pass the loop below without a single check, so the size comes first.
    ASSERT_EQ(white.size(), 4u);
    for (const auto& [kind, color] : white) {
        EXPECT_EQ(color, 0xFFF3F0E6u) << kindName(kind).toStdString();
        // The line above fixes the literal value; this one ties the single-die lookup to the named
        // constant.
        EXPECT_EQ(dieColor(DiceFinish::classicWhite, kind, theme), classicWhiteDieColor);
    }
}

} // namespace
} // namespace velmora
