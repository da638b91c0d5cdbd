/*
 * Derives the home grid's columns and card sizes from the available area, and a card's content
 * sizes from the resulting height, by plain arithmetic without state.
 */
#include "app/home/home_grid_layout.h"

#include <algorithm>

namespace velmora {

HomeGridLayout HomeGridLayout::compute(double width, double height) {
    const double w = std::max(0.0, width);
    const double h = std::max(0.0, height);
    HomeGridLayout layout;
    layout.columns = (w >= 820 || w > 1.35 * h) ? 4 : 2;
    // Rounds up: 8 cards give 4 rows in 2 columns and 2 rows in 4. An area of 400 x 700 yields 2
    // columns and cards of 193 x 164.5.
    layout.rows = (kCardCount + layout.columns - 1) / layout.columns;
    layout.spacing = h < 640 ? 10 : 14;
    layout.cardWidth = std::max(0.0, (w - layout.spacing * (layout.columns - 1)) / layout.columns);
    layout.cardHeight = std::max(0.0, (h - layout.spacing * (layout.rows - 1)) / layout.rows);
    return layout;
}

HomeCardMetrics HomeCardMetrics::forHeight(double cardHeight) {
    HomeCardMetrics metrics;
    // A height of exactly 108 falls in the middle band. From 150 up neither branch runs and the
    // member defaults stay.
    if (cardHeight < kLowCardHeight) {
        metrics.padding = 8;
        metrics.verticalPadding = 5;
        metrics.badgeSize = 34;
        metrics.emojiSize = 18;
        metrics.titleSize = 14;
        metrics.showSubtitle = false;
        metrics.shadowOffset = 5;
        metrics.shadowBlur = 10;
    } else if (cardHeight < kTallCardHeight) {
        metrics.padding = 12;
        metrics.verticalPadding = 9;
        metrics.badgeSize = 44;
        metrics.emojiSize = 24;
        metrics.titleSize = 17;
        metrics.showSubtitle = true;
        metrics.shadowOffset = 5;
        metrics.shadowBlur = 10;
    }
    metrics.infoIconSize = cardHeight < kTallCardHeight ? 18 : 20;
    metrics.watermarkSize = std::max(0.0, cardHeight) * 0.72;
    return metrics;
}

} // namespace velmora
