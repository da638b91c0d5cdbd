/*
 * Builds a full grid from a shifted pattern, then blanks cells one at a time and keeps a blank
 * when a backtracking search still finds exactly one solution. Each check makes a new
 * `SolutionCounter` over the trial grid. The search shuffles its candidates with the generator's
 * own `_random`, so even counting can advance the sequence that later steps draw from. Shapes and
 * values are checked before a counter is made, because its arrays have fixed sizes and values
 * become bit shifts.
 */
#include "app/minigames/ostrelle/ostrelle_generator.h"

#include "app/platform/errors.h"

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <span>

namespace velmora {

namespace {

constexpr int kMaxSize = 9;
constexpr int kMaxCells = kMaxSize * kMaxSize;

// Row, column and box masks over one working copy, so a cell's candidates are
// one AND away. Bit v stands for value v.
class SolutionCounter {
public:
    // `_full` has bits 1 to N set and bit 0 clear, as 0 means empty: for N = 4, (1 << 5) - 1 is
    // 31, and dropping bit 0 leaves 30.
    SolutionCounter(const OstrelleSpec& spec, const OstrelleGrid& grid, SeededRandom& random)
        : _n(spec.size), _random(random), _full(((1U << (spec.size + 1)) - 1U) & ~1U) {
        const int stacks = _n / spec.boxCols;
        for (int cell = 0; cell < _n * _n; ++cell) {
            const int r = cell / _n;
            const int c = cell % _n;
            _rowOf[cell] = r;
            _colOf[cell] = c;
            // Boxes are numbered left to right, then down. With size 6 and boxes of 2 rows by 3
            // columns, cell 22 is row 3, column 4, so its box is 1 * 2 + 1 = 3.
            _boxOf[cell] = (r / spec.boxRows) * stacks + c / spec.boxCols;
            const int value = grid[static_cast<std::size_t>(cell)];
            _cells[cell] = value;
            if (value == 0) {
                continue;
            }
            const std::uint32_t bit = 1U << value;
            // Tested before the value is added, or each given would clash with itself.
            if ((_rows[r] & bit) || (_cols[c] & bit) || (_boxes[_boxOf[cell]] & bit)) {
                _consistent = false;
            }
            set(cell, value);
        }
    }

    int count() { return _consistent ? solve() : 0; }

private:
    void set(int cell, int value) {
        const std::uint32_t bit = 1U << value;
        _cells[cell] = value;
        _rows[_rowOf[cell]] |= bit;
        _cols[_colOf[cell]] |= bit;
        _boxes[_boxOf[cell]] |= bit;
    }

    // Correct only if no other cell of the row, column or box holds this value, since one bit
    // stands for all of them. `solve` places candidates alone, and `count` never starts it on
    // clashing givens.
    void clear(int cell, int value) {
        const std::uint32_t bit = ~(1U << value);
        _cells[cell] = 0;
        _rows[_rowOf[cell]] &= bit;
        _cols[_colOf[cell]] &= bit;
        _boxes[_boxOf[cell]] &= bit;
    }

    std::uint32_t candidates(int cell) const {
        return _full & ~(_rows[_rowOf[cell]] | _cols[_colOf[cell]] | _boxes[_boxOf[cell]]);
    }

    // Returns how many completions were found, giving up once there is more than one. Each `set`
    // is undone by `clear` before returning, so the caller gets its masks back unchanged.
    int solve() {
        // Branch on the first empty cell with the fewest candidates; a single
        // candidate cannot be beaten, so the scan stops there.
        int best = -1;
        int bestCount = INT_MAX;
        std::uint32_t bestMask = 0;
        for (int cell = 0; cell < _n * _n; ++cell) {
            if (_cells[cell] != 0) {
                continue;
            }
            const std::uint32_t mask = candidates(cell);
            const int count = std::popcount(mask);
            // An empty cell that can take no value makes this branch a dead end.
            if (count == 0) {
                return 0;
            }
            if (count < bestCount) {
                best = cell;
                bestCount = count;
                bestMask = mask;
                if (count == 1) {
                    break;
                }
            }
        }
        // No empty cell is left, so the current grid is itself one solution.
        if (best < 0) {
            return 1;
        }
        std::array<int, kMaxSize> values{};
        int valueCount = 0;
        for (int value = 1; value <= _n; ++value) {
            if (bestMask & (1U << value)) {
                values[static_cast<std::size_t>(valueCount++)] = value;
            }
        }
        std::span<int> order(values.data(), static_cast<std::size_t>(valueCount));
        // The order does not affect whether the result is 0, 1 or more, but the draws come from
        // the shared source. Changing how the search branches can therefore change later puzzles
        // of the same seed.
        shuffleInPlace(order, _random);
        int total = 0;
        for (const int value : order) {
            set(best, value);
            total += solve();
            clear(best, value);
            // The total can exceed 2: a first branch with 1 solution and a second that returns 2
            // give 3. Callers should test for exactly 1, not for 2.
            if (total > 1) {
                return total;
            }
        }
        return total;
    }

    int _n;
    // A reference, not a copy: draws made here advance the generator, which has to outlive this
    // counter.
    SeededRandom& _random;
    std::uint32_t _full;
    bool _consistent = true;
    std::array<int, kMaxCells> _cells{};
    std::array<int, kMaxCells> _rowOf{};
    std::array<int, kMaxCells> _colOf{};
    std::array<int, kMaxCells> _boxOf{};
    std::array<std::uint32_t, kMaxSize> _rows{};
    std::array<std::uint32_t, kMaxSize> _cols{};
    std::array<std::uint32_t, kMaxSize> _boxes{};
};

// Band by band (or stack by stack): each group of `groupSize` indices is
// shuffled in place; the groups keep their order.
std::vector<int> shuffledWithinGroups(int size, int groupSize, SeededRandom& random) {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(size));
    for (int start = 0; start < size; start += groupSize) {
        // `groupSize` has to divide `size`, or the last group would run past the end. Size 4 with
        // groups of 2 may give 1, 0, 2, 3 but never 2, 0, 1, 3.
        std::vector<int> group;
        for (int k = 0; k < groupSize; ++k) {
            group.push_back(start + k);
        }
        shuffleInPlace(group, random);
        order.insert(order.end(), group.begin(), group.end());
    }
    return order;
}

} // namespace

OstrellePuzzle OstrelleGenerator::generate(const OstrelleSpec& spec, const OstrellePack& pack) {
    OstrellePuzzle result;
    result.solution = makeSolution(spec);
    result.puzzle = makePuzzleWithUniqueSolution(spec, result.solution);
    result.symbols = pack.symbolsFor(spec.size, _random);
    // Drawn over all cells, so Fate's cell may be a given.
    result.fateIndex =
        static_cast<int>(_random.nextInt(static_cast<std::uint64_t>(spec.cellCount())));
    return result;
}

OstrelleGrid OstrelleGenerator::makeSolution(const OstrelleSpec& spec) {
    // Has to come first, because the box sides are used as divisors and group sizes below.
    requireOstrelleSpecShape(spec);
    const int n = spec.size;
    std::vector<int> digits;
    for (int value = 1; value <= n; ++value) {
        digits.push_back(value);
    }
    shuffleInPlace(digits, _random);
    const std::vector<int> rows = shuffledWithinGroups(n, spec.boxRows, _random);
    const std::vector<int> cols = shuffledWithinGroups(n, spec.boxCols, _random);

    OstrelleGrid grid(static_cast<std::size_t>(n * n));
    for (int i = 0; i < n; ++i) {
        const int r = rows[static_cast<std::size_t>(i)];
        for (int j = 0; j < n; ++j) {
            const int c = cols[static_cast<std::size_t>(j)];
            // Within a band each row shifts by a box width, so boxes hold no repeats; each further
            // band shifts by one more, so columns hold none either. For size 4 with 2 by 2 boxes,
            // the rows start at 0, 2, 1 and 3. Shuffling rows within bands and columns within
            // stacks keeps this true.
            const int p = (spec.boxCols * (r % spec.boxRows) + r / spec.boxRows + c) % n;
            grid[static_cast<std::size_t>(i * n + j)] = digits[static_cast<std::size_t>(p)];
        }
    }
    return grid;
}

OstrelleGrid OstrelleGenerator::makePuzzleWithUniqueSolution(const OstrelleSpec& spec,
                                                             const OstrelleGrid& solution) {
    requireOstrelleGridShape(spec, solution);
    // The shape check accepts 0 as an empty cell, so fullness needs its own test.
    for (const int value : solution) {
        if (value == 0) {
            throw ArgumentError("solution", "solution must be a full grid");
        }
    }
    OstrelleGrid puzzle = solution;
    int filled = spec.cellCount();
    std::vector<int> visit;
    for (int cell = 0; cell < spec.cellCount(); ++cell) {
        visit.push_back(cell);
    }
    shuffleInPlace(visit, _random);
    for (const int cell : visit) {
        if (filled <= spec.givens) {
            break;
        }
        auto& slot = puzzle[static_cast<std::size_t>(cell)];
        const int value = slot;
        // `slot` refers into `puzzle`, so the counter sees the grid with this cell already blank.
        // One try per cell is enough: blanking more cells can only add solutions, so a cell that
        // had to stay can't become removable later.
        slot = 0;
        if (SolutionCounter(spec, puzzle, _random).count() == 1) {
            --filled;
        } else {
            slot = value;
        }
    }
    return puzzle;
}

int OstrelleGenerator::countSolutions(const OstrelleSpec& spec, const OstrelleGrid& grid) {
    requireOstrelleGridShape(spec, grid);
    // This may draw from `_random`, so a call between two `generate` calls can change the second
    // puzzle.
    return SolutionCounter(spec, grid, _random).count();
}

} // namespace velmora
