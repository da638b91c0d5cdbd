#pragma once

#include "app/minigames/ostrelle/ostrelle_spec.h"

#include <vector>

namespace velmora {

// Cells row-major (row r, column c at r x N + c); a value v in 1..N stands for
// the puzzle's symbol v - 1 and 0 marks an empty cell.
using OstrelleGrid = std::vector<int>;

// Throws ArgumentError unless N is 1 to 9 and equals boxRows x boxCols.
void requireOstrelleSpecShape(const OstrelleSpec& spec);

// Throws ArgumentError unless the board spec is sound and the grid has N x N cells,
// each 0 to N.
void requireOstrelleGridShape(const OstrelleSpec& spec, const OstrelleGrid& grid);

// True when every cell is filled and each value stands once in every row,
// column and box.
bool isCompleteOstrelleGrid(const OstrelleSpec& spec, const OstrelleGrid& grid);

} // namespace velmora
