/*
 * Feeds frame times to the render scale controller and checks when the scale moves. The controller
 * works on smoothed times, so the phases are mostly long enough for these to settle. Within a test
 * each phase starts from the scale the one before it left.
 */
#include "scene3d/renderers/adaptive_render_scale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace scene3d {
namespace {

float feed(AdaptiveRenderScale& controller, double frameMs, int frames) {
    float scale = controller.scale();
    for (int i = 0; i < frames; ++i) {
        scale = controller.update(frameMs);
    }
    return scale;
}

TEST(AdaptiveRenderScaleTest, StepsDownWhileOverBudgetAndBackUpWithRoom) {
    AdaptiveRenderScale controller; // 16.7 ms, steps of 0.1 down to 0.6 after 20 frames
    EXPECT_FLOAT_EQ(feed(controller, 10.0, 100), 1.0f) << "within budget: full size";
    EXPECT_FLOAT_EQ(feed(controller, 25.0, 19), 1.0f) << "not before twenty frames over";
    // With the 19 frames before, 29 have been slow: enough for one step from 1.0 to 0.9, too few
    // for a second.
    EXPECT_FLOAT_EQ(feed(controller, 25.0, 10), 0.9f);
    EXPECT_FLOAT_EQ(feed(controller, 25.0, 200), 0.6f) << "no lower than the minimum";
    EXPECT_FLOAT_EQ(feed(controller, 14.0, 200), 0.6f) << "inside the headroom band: stays";
    EXPECT_FLOAT_EQ(feed(controller, 10.0, 25), 0.7f) << "well under: one step up";
    EXPECT_FLOAT_EQ(feed(controller, 10.0, 200), 1.0f);
}

TEST(AdaptiveRenderScaleTest, OneSlowFrameOrNonsenseChangesNothing) {
    AdaptiveRenderScale controller;
    feed(controller, 12.0, 50);
    controller.update(80.0);
    EXPECT_FLOAT_EQ(feed(controller, 12.0, 50), 1.0f);
    // A NaN taken into a running average would stay there for good, so such input must be dropped.
    controller.update(NAN);
    controller.update(-5.0);
    EXPECT_NEAR(controller.smoothedMs(), 12.0, 1.0);
    AdaptiveRenderScale::Settings settings;
    settings.budgetMs = 8.0;
    settings.minScale = 0.5f;
    settings.step = 0.25f;
    settings.framesBeforeStep = 2;
    AdaptiveRenderScale quick(settings);
    // Two steps of 0.25 lead from 1.0 to the minimum of 0.5, and ten frames leave room for both.
    EXPECT_FLOAT_EQ(feed(quick, 20.0, 10), 0.5f);
    quick.reset();
    EXPECT_FLOAT_EQ(quick.scale(), 1.0f);
}

} // namespace
} // namespace scene3d
