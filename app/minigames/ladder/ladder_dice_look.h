#pragma once

#include "app/dice/dice3d_look.h"
#include "app/services/cosmetic_theme.h"

namespace velmora {

// How the race's dice table looks in a theme: its panel colour as the felt,
// its deep colour as sky and fog, primary and secondary lights, the theme id
// as style key, the theme's die colours, and a low, unframed camera without
// multisampling.
Dice3dLook ladderDiceLook(const CosmeticTheme& theme, bool reducedMotion);

} // namespace velmora
