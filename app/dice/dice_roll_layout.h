#pragma once

#include <QRectF>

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

    // Under the body: with the deck under the arena the share button, 40 high and
    // 20 from the bottom edge, gets a strip of its own so it never covers the roll button.
    static double bottomMargin(bool side) { return side ? 12.0 : 64.0; }

    // The share card keeps the middle of the arena, where the dice land: 0.6 of its
    // width, centred, from 0.15 to 0.65 of its height, rendered at twice its size.
    static constexpr double kShareCaptureScale = 2.0;
    static QRectF shareCaptureCrop() { return {0.2, 0.15, 0.6, 0.5}; }
};

} // namespace velmora
