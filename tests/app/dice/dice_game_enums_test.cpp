/*
 * Pins the text forms of the dice game enums and the setup that belongs to each game mode. One
 * table row per mode runs through the profile, dice set and default room lookups. A set passed in
 * by the caller is then tried on each mode, to show which of them accept it.
 */
#include "app/dice/cee_lo_roll_kind.h"
#include "app/dice/dice_game_mode.h"
#include "app/dice/dice_game_verdict.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DiceGameEnumsTest, TextFormsAreTypeDotMember) {
    EXPECT_EQ(toString(DiceGameMode::custom), QStringLiteral("DiceGameMode.custom"));
    EXPECT_EQ(toString(DiceGameMode::craps), QStringLiteral("DiceGameMode.craps"));
    EXPECT_EQ(toString(DiceGameMode::ceeLo), QStringLiteral("DiceGameMode.ceeLo"));
    EXPECT_EQ(toString(DiceGameVerdict::win), QStringLiteral("DiceGameVerdict.win"));
    EXPECT_EQ(toString(DiceGameVerdict::loss), QStringLiteral("DiceGameVerdict.loss"));
    EXPECT_EQ(toString(DiceGameVerdict::unresolved), QStringLiteral("DiceGameVerdict.unresolved"));
    EXPECT_EQ(toString(CeeLoRollKind::instantWin), QStringLiteral("CeeLoRollKind.instantWin"));
    EXPECT_EQ(toString(CeeLoRollKind::triple), QStringLiteral("CeeLoRollKind.triple"));
    EXPECT_EQ(toString(CeeLoRollKind::point), QStringLiteral("CeeLoRollKind.point"));
    EXPECT_EQ(toString(CeeLoRollKind::instantLoss), QStringLiteral("CeeLoRollKind.instantLoss"));
    EXPECT_EQ(toString(CeeLoRollKind::reroll), QStringLiteral("CeeLoRollKind.reroll"));
}

TEST(DiceGameModeTest, EachModeFixesItsTitleTypeSetAndRoom) {
    struct Case {
        DiceGameMode mode;
        const char* title;
        const char* type;
        DiceSpec set;
        const char* room;
    };
    const Case cases[] = {
        {DiceGameMode::custom, "Custom Dice", "dice", DiceSpec::d6(), "table"},
        {DiceGameMode::craps, "Craps", "dice_craps", DiceSpec::twoD6(), "table"},
        {DiceGameMode::ceeLo, "Cee-lo", "dice_cee_lo", DiceSpec::multi(DieKind::d6, 3),
         "street_cash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(diceGameModeProfile(c.mode).title, QString::fromLatin1(c.title));
        // The decision type is a separate spelling from the enum's text form: ceeLo is
        // "dice_cee_lo", and custom is plain "dice" with no suffix.
        EXPECT_EQ(diceGameModeProfile(c.mode).decisionType, QString::fromLatin1(c.type));
        // Called without a set, custom falls back to a single d6.
        EXPECT_EQ(diceSpecForMode(c.mode), c.set);
        // Custom and craps share the "table" room; only cee-lo opens in another one.
        EXPECT_EQ(defaultRoomForMode(c.mode).id, QString::fromLatin1(c.room));
    }
    // Only a custom roll throws the given set; the games keep their own dice.
    const DiceSpec given = DiceSpec::mixed({DieKind::d8, DieKind::d20});
    // A d8 with a d20 matches none of the default sets, so getting it back proves that the
    // argument was used.
    EXPECT_EQ(diceSpecForMode(DiceGameMode::custom, given), given);
    EXPECT_EQ(diceSpecForMode(DiceGameMode::craps, given), DiceSpec::twoD6());
    EXPECT_EQ(diceSpecForMode(DiceGameMode::ceeLo, given), DiceSpec::multi(DieKind::d6, 3));
    // Asks for the form by itself: three d6 must be described as multi, not as a mixed set that
    // happens to hold equal dice.
    EXPECT_EQ(diceSpecForMode(DiceGameMode::ceeLo).form(), DiceSpec::Form::multi);
}

} // namespace
} // namespace velmora
