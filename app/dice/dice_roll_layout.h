#pragma once

#include <algorithm>

namespace velmora {

// Where the dice roll screen's command deck goes for a body size.
struct DiceRollLayout {
    static constexpr double kSideMinWidth = 700.0;
    static constexpr double kCompactHeight = 500.0;

    // Beside the arena when wide enough and wider than tall.
    static bool sideDeck(double width, double height) {
        return width >= kSideMinWidth && width > 1.08 * height;
    }
    static double deckWidth(double width) { return std::clamp(0.34 * width, 300.0, 390.0); }
    static bool compact(double width, double height) {
        return sideDeck(width, height) && height < kCompactHeight;
    }
};

} // namespace velmora
