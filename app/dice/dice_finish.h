#pragma once

#include "app/dice/die_kind.h"

#include <QString>

#include <map>

namespace velmora {

struct CosmeticTheme;

// How the dice on the table are coloured. `classicWhite` is the default
// everywhere.
enum class DiceFinish { classicWhite, themed };

inline constexpr DiceFinish defaultDiceFinish = DiceFinish::classicWhite;

// The colour of every die under `classicWhite`, ARGB.
inline constexpr quint32 classicWhiteDieColor = 0xFFF3F0E6;

// "classicWhite", "themed": part of the table's style key.
QString finishName(DiceFinish finish);
// "DiceFinish.classicWhite" and so on.
QString toString(DiceFinish finish);

// ARGB colour of a die of `kind`: the classic white, or the theme's die colour
// for the kind's number of sides.
quint32 dieColor(DiceFinish finish, DieKind kind, const CosmeticTheme& theme);
// The colour of every kind, d6 to d20, as the 3D table takes them.
std::map<DieKind, quint32> dieColors(DiceFinish finish, const CosmeticTheme& theme);

} // namespace velmora
