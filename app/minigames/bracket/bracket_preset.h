#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace velmora {

// The three preset pools whose samples fill the choices box.
enum class BracketPreset { foods, activities, party };

inline constexpr std::array<BracketPreset, 3> allBracketPresets{
    BracketPreset::foods, BracketPreset::activities, BracketPreset::party};

// The pool's names in their fixed order; every pool holds at least 16 names
// and none differ only in letter case.
const QStringList& bracketPresetPool(BracketPreset preset);

// "Foods", "Activities", "Party".
QString bracketPresetLabel(BracketPreset preset);

} // namespace velmora
