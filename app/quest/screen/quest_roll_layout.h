#pragma once

namespace velmora {

// The run view's sizes for an available area: the landscape row when the
// width is at least 840 and exceeds the height, else the stacked column in
// one of three size classes (regular, compact, short) or its wide-portrait
// form. Heights are logical pixels; `compact` is what the sections are told.
struct QuestRollLayout {
    enum class Mode { stacked, landscape };
    enum class SizeClass { regular, compact, shortClass };

    Mode mode = Mode::stacked;
    SizeClass sizeClass = SizeClass::regular;
    bool widePortrait = false;
    bool compact = false;
    double gap = 8;
    double sidePadding = 12;
    double verticalPadding = 6;
    double statsHeight = 58;
    double mapHeight = 64;
    double approachHeight = 0;
    double diePanelHeight = 0;
    double battleCardHeight = 0;
    double battleStageHeight = 0;

    static QuestRollLayout of(double width, double height);
    // The set-up view is compact below 880 high or 430 wide.
    static bool setupCompact(double width, double height);
};

} // namespace velmora
