#pragma once

#include "app/tactile/seeded_random.h"

#include <QRandomGenerator>

#include <cstdint>
#include <utility>

namespace velmora {

// Games draw from a plain seeded generator: reproducible in tests,
// and fresh per screen when seeded from here.
inline std::int64_t freshSeed() {
    return static_cast<std::int64_t>(QRandomGenerator::global()->generate64());
}

// Uniform Fisher-Yates shuffle, from the back.
template <typename Container> void shuffleInPlace(Container& items, SeededRandom& random) {
    const auto count = static_cast<std::uint64_t>(items.size());
    for (std::uint64_t i = count; i > 1; --i) {
        const std::uint64_t j = random.nextInt(i);
        using std::swap;
        using Index = typename Container::size_type;
        swap(items[static_cast<Index>(i - 1)], items[static_cast<Index>(j)]);
    }
}

} // namespace velmora
