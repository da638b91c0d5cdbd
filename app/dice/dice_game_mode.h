#pragma once

#include "app/dice/dice_environment.h"
#include "app/dice/dice_spec.h"

#include <QString>

#include <optional>

namespace velmora {

// What the dice roll screen plays: free rolls of a chosen set, or one of the
// two street games with fixed dice.
enum class DiceGameMode { custom, craps, ceeLo };

// "DiceGameMode.custom" and so on.
QString toString(DiceGameMode mode);

// The fixed presentation of a mode on the dice roll screen.
struct DiceGameModeProfile {
    // "Custom Dice", "Craps", "Cee-lo".
    QString title;
    // The decision type of history entries and analytics: "dice",
    // "dice_craps", "dice_cee_lo".
    QString decisionType;
};

const DiceGameModeProfile& diceGameModeProfile(DiceGameMode mode);

// The set a mode throws: a custom roll throws the given set (one d6 when none
// is given); craps two d6 and cee-lo a multi of three d6, whatever is given.
DiceSpec diceSpecForMode(DiceGameMode mode, const std::optional<DiceSpec>& given = std::nullopt);

// The room a mode opens in when none is chosen: "street_cash" for cee-lo,
// "table" otherwise.
const DiceEnvironment& defaultRoomForMode(DiceGameMode mode);

} // namespace velmora
