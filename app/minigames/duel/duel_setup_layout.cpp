/*
 * Picks wide or column set-up from the space. At 1000 x 700 without a keyboard, 1000 > 1.18 * 700
 * = 826 gives wide; an inset of 300 gives a compact, short column.
 */
#include "app/minigames/duel/duel_setup_layout.h"

namespace velmora {

DuelSetupLayout DuelSetupLayout::choose(double width, double height, double textScale,
                                        double bottomInset) {
    DuelSetupLayout layout;
    if (width >= kWideMinWidth && width > kWideAspect * height && bottomInset == 0) {
        layout.wide = true;
        return layout;
    }
    layout.compact = height < 720 || width < 420 || textScale > 1.15;
    layout.shortColumn = height < 430 || bottomInset > 0 || (textScale > 1.2 && height < 600);
    return layout;
}

} // namespace velmora
