/*
 * Exercises the state behind a dice picker: a set of dice, a finish and a room, changed one call
 * at a time and read back through counts, labels and a final selection. Later expectations in a
 * test read what earlier calls left behind, so the order of calls matters. Two upper limits
 * interact, five dice of one kind and six in the set, and one die is the floor.
 */
#include "app/dice/dice_setup_composer.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Goes through DiceSpec::fromCounts, which rejects a set with no dice, so at least one argument
// must be positive.
DiceSetupComposer withCounts(int d6, int d8, int d12, int d20) {
    return DiceSetupComposer(DiceSpec::fromCounts({{DieKind::d6, d6}, {DieKind::d8, d8}, {DieKind::d12, d12},
                                                   {DieKind::d20, d20}}));
}

TEST(DiceSetupComposerTest, StartsWithOneD6ClassicWhiteOnTheLuckyTable) {
    const DiceSetupComposer composer;
    EXPECT_EQ(composer.spec(), DiceSpec::d6());
    EXPECT_EQ(composer.finish(), DiceFinish::classicWhite);
    EXPECT_EQ(composer.environment().id, QStringLiteral("table"));
    EXPECT_TRUE(composer.isPresetSelected(0));
    EXPECT_FALSE(composer.isPresetSelected(1));
    EXPECT_EQ(composer.throwLabel(false), QStringLiteral("THROW 1d6"));
    EXPECT_EQ(composer.throwLabel(true), QStringLiteral("USE 1d6"));
    EXPECT_EQ(composer.countLabel(), QStringLiteral("1 / 6 DICE"));
    // A set without dice, an unknown room: the defaults.
    const DiceSetupComposer empty(DiceSpec::multi(DieKind::d8, 0), DiceFinish::themed, QStringLiteral("moon"));
    EXPECT_EQ(empty.spec(), DiceSpec::d6());
    // Each argument falls back by itself: the valid finish survives although the set and the room
    // beside it were replaced.
    EXPECT_EQ(empty.finish(), DiceFinish::themed);
    EXPECT_EQ(empty.environment().id, QStringLiteral("table"));
}

TEST(DiceSetupComposerTest, KindLimitAndSetLimit) {
    DiceSetupComposer composer = withCounts(5, 0, 0, 0);
    EXPECT_FALSE(composer.canAdd(DieKind::d6)) << "five of a kind at most";
    // The set still has room for a sixth die, so the limit per kind gives a plain unchanged, not
    // refusedTooMany.
    EXPECT_EQ(composer.changeCount(DieKind::d6, 1), DiceSetupComposer::Change::unchanged);
    EXPECT_TRUE(composer.canAdd(DieKind::d8));
    EXPECT_EQ(composer.changeCount(DieKind::d8, 1), DiceSetupComposer::Change::changed);
    EXPECT_EQ(composer.totalDice(), 6);
    for (const DieKind kind : allDieKinds) {
        EXPECT_FALSE(composer.canAdd(kind));
    }
    // The d20 stands at 0, far below its own limit; it is the full set, 5 + 1 = 6, that refuses.
    EXPECT_EQ(composer.changeCount(DieKind::d20, 1), DiceSetupComposer::Change::refusedTooMany);
    EXPECT_EQ(DiceSetupComposer::tooManyDiceMessage(), QStringLiteral("Custom sets can contain up to 6 dice."));
    EXPECT_EQ(composer.count(DieKind::d20), 0);
    EXPECT_EQ(composer.throwLabel(false), QStringLiteral("THROW 5d6 + 1d8"));
}

TEST(DiceSetupComposerTest, TheLastDieStays) {
    DiceSetupComposer composer;
    for (const DieKind kind : allDieKinds) {
        EXPECT_FALSE(composer.canRemove(kind));
    }
    EXPECT_EQ(composer.changeCount(DieKind::d6, -1), DiceSetupComposer::Change::unchanged);
    EXPECT_EQ(composer.changeCount(DieKind::d8, -1), DiceSetupComposer::Change::unchanged);
    // A step of two is ignored even though three d6 would fit both limits.
    EXPECT_EQ(composer.changeCount(DieKind::d6, 2), DiceSetupComposer::Change::unchanged);
    EXPECT_EQ(composer.totalDice(), 1);
    EXPECT_EQ(composer.changeCount(DieKind::d12, 1), DiceSetupComposer::Change::changed);
    // With a d12 beside it the d6 is no longer the last die. The d8 stays unremovable because its
    // count is 0.
    EXPECT_TRUE(composer.canRemove(DieKind::d6));
    EXPECT_FALSE(composer.canRemove(DieKind::d8));
}

TEST(DiceSetupComposerTest, PresetsAndTheirChips) {
    DiceSetupComposer composer;
    QStringList labels;
    for (const auto& preset : DiceSetupComposer::presets()) {
        labels << preset.label;
    }
    EXPECT_EQ(labels, QStringList({"1d6", "2d6", "3d6", "5d6", "1d20", "Street mix"}));
    composer.selectPreset(5);
    EXPECT_EQ(composer.count(DieKind::d6), 1);
    EXPECT_EQ(composer.count(DieKind::d8), 1);
    EXPECT_EQ(composer.count(DieKind::d12), 0);
    EXPECT_EQ(composer.count(DieKind::d20), 1);
    EXPECT_EQ(composer.spec().label(), QStringLiteral("1d6 + 1d8 + 1d20"));
    EXPECT_TRUE(composer.isPresetSelected(5));
    // Selection follows the dice in the set, not the last chip chosen, so one extra die clears it.
    composer.changeCount(DieKind::d12, 1);
    EXPECT_FALSE(composer.isPresetSelected(5));
    composer.selectPreset(1);
    EXPECT_EQ(composer.spec(), DiceSpec::twoD6());
    // An index past the six presets leaves the current set alone.
    composer.selectPreset(17);
    EXPECT_EQ(composer.spec(), DiceSpec::twoD6());
}

TEST(DiceSetupComposerTest, FinishRoomAndCaptions) {
    DiceSetupComposer composer;
    composer.chooseFinish(DiceFinish::themed);
    composer.chooseEnvironment(QStringLiteral("cyber_rolls"));
    // An unknown room keeps the earlier choice here, whereas the constructor falls back to the
    // table.
    composer.chooseEnvironment(QStringLiteral("nowhere"));
    const DiceSetupSelection chosen = composer.selection();
    EXPECT_EQ(chosen.finish, DiceFinish::themed);
    EXPECT_EQ(chosen.environmentId, QStringLiteral("cyber_rolls"));
    EXPECT_EQ(DiceSetupComposer::kindCaption(DieKind::d6), QStringLiteral("Classic pips"));
    EXPECT_EQ(DiceSetupComposer::kindCaption(DieKind::d12), QStringLiteral("12-sided numbered die"));
}

} // namespace
} // namespace velmora
