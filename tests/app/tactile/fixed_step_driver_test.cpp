/*
 * Checks that a frame's time delta is paid out in steps of exactly 1/60 s, with the remainder kept
 * for the next frame.
 */
#include "app/tactile/fixed_step_driver.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace velmora {
namespace {

TEST(FixedStepDriver, RunsWholeStepsForEachFrameDelta) {
    struct Case {
        double delta;
        int steps;
        double accumulatorAfter;
    };
    const Case cases[] = {
        {0.1, 6, 0.0},
        {0.5, 6, 0.0}, // capped at 0.1
        {1.0 / 60.0, 1, 0.0},
        {0.05, 3, 0.0},
        {0.04, 2, 0.04 - 2.0 / 60.0},
        {0.01, 0, 0.01},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0.0},
        {std::numeric_limits<double>::infinity(), 0, 0.0},
        {0.0, 0, 0.0},
        {-0.01, 0, 0.0},
    };
    // A new driver for each row keeps one row's remainder out of the next. Infinity is dropped
    // like NaN and negative deltas, not capped as 0.5 is.
    for (const Case& c : cases) {
        FixedStepDriver driver;
        std::vector<double> steps;
        EXPECT_EQ(driver.advance([&](double step) { steps.push_back(step); }, c.delta), c.steps)
            << c.delta;
        EXPECT_EQ(int(steps.size()), c.steps);
        for (double step : steps) {
            EXPECT_EQ(step, 1.0 / 60.0);
        }
        EXPECT_NEAR(driver.accumulator(), c.accumulatorAfter, 1e-12) << c.delta;
    }
}

// The alpha is the owed time as a share of one step: 0.01 * 60 = 0.6. The second frame brings it
// to 0.02, one step takes 1/60, and 0.00333 * 60 = 0.2 remains.
TEST(FixedStepDriver, CarriesTheFractionAcrossFrames) {
    FixedStepDriver driver;
    int steps = 0;
    auto count = [&](double) { ++steps; };
    EXPECT_EQ(driver.advance(count, 0.01), 0);
    EXPECT_NEAR(driver.interpolationAlpha(), 0.6, 1e-9);
    EXPECT_EQ(driver.advance(count, 0.01), 1);
    EXPECT_NEAR(driver.accumulator(), 0.0033333, 1e-6);
    EXPECT_NEAR(driver.interpolationAlpha(), 0.2, 1e-9);
    // A bad delta leaves the owed time alone.
    EXPECT_EQ(driver.advance(count, -1.0), 0);
    EXPECT_NEAR(driver.interpolationAlpha(), 0.2, 1e-9);
    driver.reset();
    EXPECT_EQ(driver.interpolationAlpha(), 0.0);
    EXPECT_EQ(steps, 1);
}

} // namespace
} // namespace velmora
