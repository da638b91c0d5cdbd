/*
 * Derives names and die colours from a finish; the theme's colours are read for the themed finish
 * alone.
 */
#include "app/dice/dice_finish.h"

#include "app/services/cosmetic_theme.h"

namespace velmora {

QString finishName(DiceFinish finish) {
    switch (finish) {
    case DiceFinish::classicWhite:
        return QStringLiteral("classicWhite");
    case DiceFinish::themed:
        return QStringLiteral("themed");
    }
    Q_UNREACHABLE();
    return {};
}

QString toString(DiceFinish finish) {
    // Shares finishName, so changing a name there also changes this string.
    return QStringLiteral("DiceFinish.") + finishName(finish);
}

quint32 dieColor(DiceFinish finish, DieKind kind, const CosmeticTheme& theme) {
    return finish == DiceFinish::themed ? theme.diceColorValue(sides(kind)) : classicWhiteDieColor;
}

std::map<DieKind, quint32> dieColors(DiceFinish finish, const CosmeticTheme& theme) {
    std::map<DieKind, quint32> colors;
    // Each kind gets its own entry even under classicWhite, where the values are all equal.
    for (DieKind kind : allDieKinds) {
        colors.emplace(kind, dieColor(finish, kind, theme));
    }
    return colors;
}

} // namespace velmora
