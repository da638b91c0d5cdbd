/*
 * Works out die sizes and start offsets from the DiceSpec alone, keeping no state. Offsets are
 * spaced by the set's largest scale, so a mixed set shares one even spacing.
 */
#include "app/dice/dice_set_layout.h"

#include <algorithm>
#include <cmath>

namespace velmora {

double diceGroupScaleFactor(const DiceSpec& spec) {
    const int n = spec.dieCount();
    return n <= 1 ? 1.0 : (n == 2 ? 0.9 : 0.82);
}

double diceScaleForSpecAt(const DiceSpec& spec, int index) {
    // The index must name a die of the set.
    return scale(spec.dice().at(index)) * diceGroupScaleFactor(spec);
}

double diceScaleForSpec(const DiceSpec& spec) {
    double largest = 0.0;
    for (int i = 0; i < spec.dieCount(); ++i) {
        largest = std::max(largest, diceScaleForSpecAt(spec, i));
    }
    return largest;
}

glm::dvec3 diceClusterOffset(const DiceSpec& spec, int index) {
    const int n = spec.dieCount();
    const double p = 0.92 * diceScaleForSpec(spec);
    if (n <= 1) {
        return {0.0, 0.0, 0.0};
    }
    if (n == 2) {
        return {(index - 0.5) * p, 0.0, 0.0};
    }
    if (n == 3) {
        // A triangle: two in front, one behind.
        switch (index) {
        case 0:
            return {-0.5 * p, 0.0, 0.3 * p};
        case 1:
            return {0.5 * p, 0.0, 0.3 * p};
        default:
            return {0.0, 0.0, -0.58 * p};
        }
    }
    // A near-square grid: n = 5 gives ceil(2.24) = 3 columns and (5 + 2) / 3 = 2 rows, so index 4
    // falls in column 1, row 1, at (0, 0, 0.5p).
    const int columns = int(std::ceil(std::sqrt(double(n))));
    const int rows = (n + columns - 1) / columns;
    const int column = index % columns;
    const int row = index / columns;
    // A short last row starts at the left.
    return {(column - (columns - 1) / 2.0) * p, 0.0, (row - (rows - 1) / 2.0) * p};
}

} // namespace velmora
