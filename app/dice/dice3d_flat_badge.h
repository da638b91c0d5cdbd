#pragma once

#include "app/dice/dice3d_look.h"
#include "app/dice/dice_spec.h"

#include <QString>

#include <cstdint>

namespace velmora {

// What the dice table shows in place of its 3D view when there is none: a
// rounded square in the first die's colour naming the set.
struct Dice3dFlatBadge {
    static constexpr double size = 72;
    static constexpr double cornerRadius = 16;
    static constexpr double borderWidth = 2;
    static constexpr int fontPixelSize = 20;
    static constexpr double busyScale = 0.88;
    static constexpr int scaleAnimationMs = 120;

    // "D6" or "D20" for one die, else the set's label in capitals ("2D6").
    QString text;
    std::uint32_t fill = 0;   // ARGB, the die colour at alpha 0.28
    std::uint32_t border = 0; // ARGB, the die colour at alpha 0.72

    static Dice3dFlatBadge of(const DiceSpec& spec, const Dice3dLook& look);
};

} // namespace velmora
