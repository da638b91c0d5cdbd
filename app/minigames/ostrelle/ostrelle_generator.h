#pragma once

#include "app/minigames/ostrelle/ostrelle_grid.h"
#include "app/minigames/ostrelle/ostrelle_pack.h"
#include "app/minigames/ostrelle/ostrelle_puzzle.h"
#include "app/minigames/ostrelle/ostrelle_spec.h"
#include "app/tactile/seeded_shuffle.h"

#include <cstdint>

namespace velmora {

// Makes Ostrelle puzzles: a random full grid, carved down to a starting grid
// with exactly one solution, N symbols of a pack and Fate's cell. Every random
// decision comes from the generator's own seeded source, so a seed fixes the
// whole sequence of puzzles. Synchronous and cheap enough for the UI thread.
class OstrelleGenerator {
public:
    explicit OstrelleGenerator(std::int64_t seed = freshSeed()) : _random(seed) {}

    // Solution, then puzzle, then symbols, then Fate's cell: this order fixes
    // how the random sequence is consumed.
    OstrellePuzzle generate(const OstrelleSpec& spec, const OstrellePack& pack);

    // A full grid: a base pattern with its values permuted, rows shuffled
    // within their bands and columns within their stacks.
    OstrelleGrid makeSolution(const OstrelleSpec& spec);

    // Blanks cells in a random order while the grid keeps exactly one
    // solution, stopping at the board spec's `givens`. Each cell is tried once, so
    // the result may hold more givens than the target. `solution` must be a
    // full grid of the board spec's shape (ArgumentError otherwise).
    OstrelleGrid makePuzzleWithUniqueSolution(const OstrelleSpec& spec,
                                              const OstrelleGrid& solution);

    // 0 (none), 1 (exactly one) or at least 2 (more than one; the search stops
    // at the second). Givens that already clash count as no solution. The
    // grid must have the board spec's shape with values 0 to N (ArgumentError).
    int countSolutions(const OstrelleSpec& spec, const OstrelleGrid& grid);

    SeededRandom& random() { return _random; }

private:
    SeededRandom _random;
};

} // namespace velmora
