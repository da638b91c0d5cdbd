#pragma once

#include "app/adventure/adventure_random.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace velmora::testing {

// Hands out scripted draws, then `bound - 1`, which makes the back-to-front
// shuffle keep every list in its order. Records every bound asked for.
class ScriptedRandom final : public AdventureRandom {
public:
    std::deque<int> draws;
    std::vector<int> bounds;

    int nextInt(int bound) override {
        bounds.push_back(bound);
        if (draws.empty()) {
            return bound - 1;
        }
        const int value = draws.front();
        draws.pop_front();
        EXPECT_GE(value, 0);
        EXPECT_LT(value, bound);
        return value;
    }
};

} // namespace velmora::testing
