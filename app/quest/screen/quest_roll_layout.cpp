/*
 * Turns an available width and height into the run view's section heights and spacing. A landscape
 * area has its own branch and returns early. Otherwise a size class is chosen first, the other
 * sections are sized from it, and the battle card takes what is left within its limits.
 */
#include "app/quest/screen/quest_roll_layout.h"

#include <algorithm>

namespace velmora {

namespace {

// Converts its arguments to double, since std::clamp needs one type for all three; low must not
// exceed high.
double within(double value, double low, double high) { return std::clamp(value, low, high); }

} // namespace

bool QuestRollLayout::setupCompact(double width, double height) { return height < 880 || width < 430; }

QuestRollLayout QuestRollLayout::of(double width, double height) {
    QuestRollLayout l;
    if (width >= 840 && width > height) {
        l.mode = Mode::landscape;
        l.compact = true;
        l.gap = 8;
        l.statsHeight = 52;
        l.mapHeight = 58;
        l.battleStageHeight = within(0.58 * height, 240, 420);
        l.diePanelHeight = within(0.23 * height, 150, 190);
        // At 1280 by 800 the card gets 800 - 12 - 52 - 58 - 16 = 662; the die panel's 184 and one
        // gap then leave 470 for the approaches.
        l.battleCardHeight = height - 2 * l.verticalPadding - l.statsHeight - l.mapHeight - 2 * l.gap;
        l.approachHeight = l.battleCardHeight - l.diePanelHeight - l.gap;
        return l;
    }
    // Height is tested first, so 380 by 690 is short, while 380 by 900 is compact through its
    // width alone.
    if (height < 700) {
        l.sizeClass = SizeClass::shortClass;
    } else if (height < 780 || width < 390) {
        l.sizeClass = SizeClass::compact;
    }
    l.compact = l.sizeClass != SizeClass::regular;
    const bool isShort = l.sizeClass == SizeClass::shortClass;
    l.gap = l.sizeClass == SizeClass::regular ? 8 : l.sizeClass == SizeClass::compact ? 6 : 5;
    l.sidePadding = isShort ? 8 : 12;
    l.verticalPadding = isShort ? 4 : 6;
    const double h = height - 2 * l.verticalPadding;
    l.widePortrait = width >= 600 && width < height;
    if (l.widePortrait) {
        l.statsHeight = l.compact ? 66 : 74;
        l.mapHeight = l.compact ? 78 : 92;
        l.approachHeight = within(0.19 * h, 178, 250);
        l.diePanelHeight = within(0.21 * h, 190, 276);
    } else {
        l.statsHeight = l.sizeClass == SizeClass::regular ? 58 : l.sizeClass == SizeClass::compact ? 52 : 46;
        l.mapHeight = l.sizeClass == SizeClass::regular ? 64 : l.sizeClass == SizeClass::compact ? 54 : 48;
        if (isShort) {
            l.approachHeight = within(0.18 * h, 108, 138);
            l.diePanelHeight = within(0.17 * h, 112, 140);
        } else {
            l.approachHeight = within(0.19 * h, 122, l.compact ? 138 : 154);
            l.diePanelHeight = within(0.18 * h, 124, l.compact ? 140 : 156);
        }
    }
    // Five sections need four gaps. At 412 by 800 this leaves 342.44, which the regular class cuts
    // to 252, and the stage inside the card gets 252 - 86 = 166.
    const double rest = h - l.statsHeight - l.mapHeight - l.approachHeight - l.diePanelHeight - 4 * l.gap;
    const double stageInset = l.compact ? 74 : 86;
    if (l.widePortrait) {
        l.battleCardHeight = std::max(rest, 220.0);
        l.battleStageHeight = std::max(l.battleCardHeight - stageInset, 136.0);
    } else if (l.sizeClass == SizeClass::regular) {
        l.battleCardHeight = within(rest, 178, 252);
        l.battleStageHeight = within(l.battleCardHeight - 86, 104, 174);
    } else {
        l.battleCardHeight = within(rest, isShort ? 156 : 178, 224);
        l.battleStageHeight = within(l.battleCardHeight - 74, isShort ? 88 : 104, 150);
    }
    return l;
}

} // namespace velmora
