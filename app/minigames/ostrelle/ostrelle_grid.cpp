/*
 * Checks Ostrelle specs and grids: the two `require` functions throw ArgumentError on a malformed
 * shape or value, while the completeness test returns false for a well-formed grid that is
 * unfinished or has repeats. Each check runs the one before it first, so later arithmetic can rely
 * on its limits.
 */
#include "app/minigames/ostrelle/ostrelle_grid.h"

#include "app/platform/errors.h"

#include <cstdint>

namespace velmora {

void requireOstrelleSpecShape(const OstrelleSpec& spec) {
    // The sides are tested for being positive because two negative ones, such as -2 and -2, would
    // also multiply to a valid size.
    if (spec.size < 1 || spec.size > 9 || spec.boxRows < 1 || spec.boxCols < 1 ||
        spec.boxRows * spec.boxCols != spec.size) {
        throw ArgumentError("spec", "board size must be 1 to 9 and equal boxRows x boxCols");
    }
}

void requireOstrelleGridShape(const OstrelleSpec& spec, const OstrelleGrid& grid) {
    // The spec goes first, since the expected cell count below depends on it.
    requireOstrelleSpecShape(spec);
    if (grid.size() != static_cast<std::size_t>(spec.cellCount())) {
        throw ArgumentError("grid", "grid must hold size x size cells");
    }
    for (const int value : grid) {
        if (value < 0 || value > spec.size) {
            throw ArgumentError("grid", "cell values must be 0 to size");
        }
    }
}

bool isCompleteOstrelleGrid(const OstrelleSpec& spec, const OstrelleGrid& grid) {
    requireOstrelleGridShape(spec, grid);
    const int n = spec.size;
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(n));
    std::vector<std::uint32_t> cols(static_cast<std::size_t>(n));
    std::vector<std::uint32_t> boxes(static_cast<std::size_t>(n));
    for (int cell = 0; cell < n * n; ++cell) {
        const int value = grid[static_cast<std::size_t>(cell)];
        if (value == 0) {
            return false;
        }
        const int r = cell / n;
        const int c = cell % n;
        // With size 9 and 3 by 3 boxes, cell 40 is row 4, column 4, so its box is 1 * 3 + 1 = 4.
        const int b = (r / spec.boxRows) * (n / spec.boxCols) + c / spec.boxCols;
        const std::uint32_t bit = 1U << value;
        auto& row = rows[static_cast<std::size_t>(r)];
        auto& col = cols[static_cast<std::size_t>(c)];
        auto& box = boxes[static_cast<std::size_t>(b)];
        if ((row & bit) || (col & bit) || (box & bit)) {
            return false;
        }
        row |= bit;
        col |= bit;
        box |= bit;
    }
    // N filled cells without a repeat, taken from N possible values, must use each value once, so
    // no separate check for missing values is needed.
    return true;
}

} // namespace velmora
