#pragma once

namespace velmora {

// Which set-up view the duel page shows for the space it has.
struct DuelSetupLayout {
    static constexpr double kWideMinWidth = 760;
    static constexpr double kWideAspect = 1.18;

    bool wide = false;
    // Column layout only: tighter sizes, and a scrolling column without the emblem.
    bool compact = false;
    bool shortColumn = false;

    // `textScale` is the scale applied to a font size of 1; `bottomInset` the
    // space an on-screen keyboard takes.
    static DuelSetupLayout choose(double width, double height, double textScale, double bottomInset);

    friend bool operator==(const DuelSetupLayout&, const DuelSetupLayout&) = default;
};

// The winner view is short below this available height.
inline constexpr double kDuelWinnerShortHeight = 600;

} // namespace velmora
