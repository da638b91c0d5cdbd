/*
 * Gives each game mode its name, screen profile, dice and default room. The switches have no
 * default label, so a compiler that warns about unhandled enumerators can point at a newly added
 * mode. Passing a value outside the enum breaks a precondition, because the end of each switch is
 * declared unreachable.
 */
#include "app/dice/dice_game_mode.h"

namespace velmora {

QString toString(DiceGameMode mode) {
    switch (mode) {
    case DiceGameMode::custom:
        return QStringLiteral("DiceGameMode.custom");
    case DiceGameMode::craps:
        return QStringLiteral("DiceGameMode.craps");
    case DiceGameMode::ceeLo:
        return QStringLiteral("DiceGameMode.ceeLo");
    }
    Q_UNREACHABLE();
    return {};
}

const DiceGameModeProfile& diceGameModeProfile(DiceGameMode mode) {
    // Static storage keeps the returned references valid after the call.
    static const DiceGameModeProfile custom{QStringLiteral("Custom Dice"), QStringLiteral("dice")};
    static const DiceGameModeProfile craps{QStringLiteral("Craps"), QStringLiteral("dice_craps")};
    static const DiceGameModeProfile ceeLo{QStringLiteral("Cee-lo"), QStringLiteral("dice_cee_lo")};
    switch (mode) {
    case DiceGameMode::custom:
        return custom;
    case DiceGameMode::craps:
        return craps;
    case DiceGameMode::ceeLo:
        return ceeLo;
    }
    Q_UNREACHABLE();
    return custom;
}

DiceSpec diceSpecForMode(DiceGameMode mode, const std::optional<DiceSpec>& given) {
    switch (mode) {
    case DiceGameMode::custom:
        return given.value_or(DiceSpec::d6());
    case DiceGameMode::craps:
        return DiceSpec::twoD6();
    case DiceGameMode::ceeLo:
        return DiceSpec::multi(DieKind::d6, 3);
    }
    Q_UNREACHABLE();
    return DiceSpec::d6();
}

const DiceEnvironment& defaultRoomForMode(DiceGameMode mode) {
    // This is a plain comparison, so a newly added mode gets the table room without any compiler
    // warning.
    return mode == DiceGameMode::ceeLo ? DiceEnvironment::streetCash() : DiceEnvironment::table();
}

} // namespace velmora
