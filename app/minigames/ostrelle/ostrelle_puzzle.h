#pragma once

#include "app/minigames/ostrelle/ostrelle_grid.h"
#include "app/minigames/ostrelle/ostrelle_symbol.h"

#include <QList>

namespace velmora {

// One generated puzzle: the full solution, the starting grid (each cell 0 or
// the solution's value; a filled cell is a given), the symbols the values
// stand for, and Fate's secret cell.
struct OstrellePuzzle {
    QList<OstrelleSymbol> symbols;
    OstrelleGrid solution;
    OstrelleGrid puzzle;
    int fateIndex = 0;

    // The decision: the symbol of the solution's value in Fate's cell.
    const OstrelleSymbol& fateSymbol() const {
        return symbols.at(solution.at(static_cast<std::size_t>(fateIndex)) - 1);
    }

    int givenCount() const {
        int count = 0;
        for (const int value : puzzle) {
            count += value != 0 ? 1 : 0;
        }
        return count;
    }
};

} // namespace velmora
