/*
 * Fills a dice look from a theme's colours and id, then adds the race's fixed camera settings.
 */
#include "app/minigames/ladder/ladder_dice_look.h"

namespace velmora {

Dice3dLook ladderDiceLook(const CosmeticTheme& theme, bool reducedMotion) {
    Dice3dLook look;
    look.tableColor = theme.panel;
    look.skyFogColor = theme.deep;
    look.lightColorA = theme.primary;
    look.lightColorB = theme.secondary;
    look.styleKey = theme.id;
    for (const DieKind kind : allDieKinds) {
        // The theme is asked by number of sides, while the look is keyed by kind, so each kind is
        // converted here.
        look.dieColors.insert(kind, theme.diceColorValue(sides(kind)));
    }
    look.centerFraming = false;
    look.distanceScale = 0.98;
    look.targetHeight = 1.0;
    look.elevationDegrees = 27.0;
    look.antialias = false;
    look.reducedMotion = reducedMotion;
    return look;
}

} // namespace velmora
