/*
 * Picks a card grid's column count by comparing the columns-to-rows ratio of each layout without
 * gaps with the area's aspect.
 */
#include "app/minigames/match_cache/match_cache_columns.h"

#include <algorithm>
#include <cmath>

namespace velmora {

int matchCacheColumnsFor(QSizeF size, int cardCount) {
    if (cardCount <= 1) {
        return 1;
    }
    // The floor on the height avoids a division by zero, and the clamp keeps the ratio positive so
    // the logarithm below stays finite.
    const double aspect = std::clamp(size.width() / std::max(1.0, size.height()), 0.1, 10.0);
    int best = 0;
    double bestDistance = 0.0;
    for (int columns = 2; columns <= std::min(cardCount, 6); ++columns) {
        if (cardCount % columns != 0) {
            continue;
        }
        const int rows = (cardCount + columns - 1) / columns;
        const double shape = static_cast<double>(columns) / static_cast<double>(rows);
        // For 12 cards in a 400 by 600 area the aspect is 0.67, and 3 columns by 4 rows (0.75) is
        // nearest.
        const double distance = std::abs(std::log(shape / aspect));
        // Only a strictly nearer shape replaces the narrower one.
        if (best == 0 || distance < bestDistance) {
            best = columns;
            bestDistance = distance;
        }
    }
    return best == 0 ? 3 : best;
}

} // namespace velmora
