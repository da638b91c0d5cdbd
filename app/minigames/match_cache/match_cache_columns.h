#pragma once

#include <QSizeF>

namespace velmora {

// Grid columns for `cardCount` cards in an area: the divisor of the count (2
// to 6) whose columns-to-rows shape is nearest, by absolute log ratio, to the
// area's aspect; 1 for at most one card, 3 when the count has no such divisor.
int matchCacheColumnsFor(QSizeF size, int cardCount);

} // namespace velmora
