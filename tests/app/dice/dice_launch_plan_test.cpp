/*
 * Checks the path from a finger gesture to the throw of the dice. A toss is first reduced to a
 * direction and an energy, a camera view turns screen directions into angles on the table, and the
 * launch plan joins strength, held point, seed and view into speeds, offsets and yaw. Seeded
 * values are tested as ranges, the others as exact numbers. Broken input such as NaN or infinity
 * is fed in at each stage and must end in a defined result.
 */
#include "app/dice/dice_launch_plan.h"
#include "app/dice/dice_roll_3d_response.h"
#include "app/dice/dice_table_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace velmora {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Keeps the tier in step with the strength: 0.3 is soft, 0.5 medium, 0.9 hard. The default
// direction is up the screen, since screen y grows downward.
GestureStrength flick(double normalized, QPointF direction = {0.0, -1.0}) {
    const GestureTier tier = normalized < 0.42   ? GestureTier::soft
                             : normalized < 0.74 ? GestureTier::medium
                                                 : GestureTier::hard;
    return GestureStrength{GestureKind::flick, tier, normalized, 1.0, direction};
}

// The remainder folds the difference into -pi to pi, so angles on both sides of the wrap count as
// near: 3.1 and -3.1 are about 0.08 apart, not 6.2.
double angleGap(double a, double b) {
    return std::fabs(std::remainder(a - b, 2.0 * std::numbers::pi));
}

TEST(DiceLaunchPlan, TapIsASmallHopWhateverItsStrength) {
    const DiceTableView view = DiceTableView::defaultView();
    const double base = view.planarAngleFor({0.0, -1.0});
    double largestStray = 0.0;
    for (int seed = 0; seed < 400; ++seed) {
        GestureStrength tap = tapStrength;
        // Alternates a weak and a strong value; both must meet the same limits, which shows that a
        // tap ignores its strength.
        tap.normalized = seed % 2 == 0 ? 0.08 : 0.9;
        // The factor spreads the seeds widely, yet the largest, 399 * 104729 = 41786871, still
        // fits an int.
        const DiceLaunchPlan plan = DiceLaunchPlan::fromGesture(tap, {}, seed * 104729, view);
        EXPECT_EQ(plan.minImpacts, 1);
        EXPECT_EQ(plan.cameraShake, 0.06);
        EXPECT_EQ(plan.dropHeight, 4.2);
        EXPECT_EQ(plan.liftSpeed, 12.0);
        EXPECT_GE(plan.throwSpeed, 4.0);
        EXPECT_LT(plan.throwSpeed, 5.0);
        EXPECT_GE(plan.spinRate, 9.0);
        EXPECT_LT(plan.spinRate, 12.0);
        largestStray = std::max(largestStray, angleGap(plan.yaw, base));
    }
    EXPECT_LE(largestStray, 0.35);
    // The aim does stray, nearly as far as it may.
    EXPECT_GT(largestStray, 0.3);
}

TEST(DiceLaunchPlan, StrokeStrengthSetsTheThrow) {
    // The last seed is one below the largest int, so arithmetic on the seed is tried near its
    // upper end.
    for (int seed : {0, 17, 2147483646}) {
        const DiceLaunchPlan full =
            DiceLaunchPlan::fromGesture(flick(1.0), {}, seed, DiceTableView::defaultView());
        EXPECT_DOUBLE_EQ(full.dropHeight, 5.5);
        EXPECT_DOUBLE_EQ(full.liftSpeed, 30.0);
        EXPECT_EQ(full.minImpacts, 6);
        EXPECT_DOUBLE_EQ(full.cameraShake, 1.0);
        EXPECT_GE(full.throwSpeed, 32.0);
        EXPECT_LT(full.throwSpeed, 32.8);
        EXPECT_GE(full.spinRate, 41.0);
        EXPECT_LT(full.spinRate, 44.0);
        // From the default overhead view, up the screen is -pi/2. A flick may stray less from its
        // aim than a tap: 0.22 against 0.35.
        EXPECT_LE(angleGap(full.yaw, -std::numbers::pi / 2.0), 0.22);
    }
    // 2.5 rounds away from zero.
    EXPECT_EQ(DiceLaunchPlan::fromGesture(flick(0.5), {}, 3, {}).minImpacts, 4);
    // The counts fit 1 plus five times the strength, rounded: 1.5 becomes 2 and gives 3 here,
    // while full strength gives 6.
    EXPECT_EQ(DiceLaunchPlan::fromGesture(flick(0.3), {}, 3, {}).minImpacts, 3);
    // Out of range and broken strengths are clamped.
    EXPECT_EQ(DiceLaunchPlan::fromGesture(flick(1.7), {}, 3, {}).strength, 1.0);
    GestureStrength broken = flick(0.5);
    // Set after construction, so the tier stays the medium of 0.5 and only the number is broken.
    broken.normalized = nan;
    const DiceLaunchPlan calm = DiceLaunchPlan::fromGesture(broken, {}, 3, {});
    EXPECT_EQ(calm.strength, 0.0);
    EXPECT_TRUE(std::isfinite(calm.throwSpeed));
}

TEST(DiceLaunchPlan, HeldPointMapsOntoTheTableAndIsClamped) {
    struct Case {
        QPointF held;
        double x;
        double z;
    };
    // Each axis is clamped to -1..1, then scaled by 5.5 for x and 3.8 for z: -0.5 gives -2.75 and
    // 0.25 gives 0.95. NaN counts as the centre, while infinity clamps to the edge.
    const Case cases[] = {
        {{1.0, -1.0}, 5.5, -3.8},
        {{3.0, -7.0}, 5.5, -3.8},
        {{-0.5, 0.25}, -2.75, 0.95},
        {{nan, inf}, 0.0, 3.8},
    };
    // The camera's yaw does not turn the held point.
    const DiceTableView turned{1.2, 0.6};
    for (const Case& c : cases) {
        const DiceLaunchPlan plan = DiceLaunchPlan::fromGesture(flick(0.6), c.held, 99, turned);
        EXPECT_DOUBLE_EQ(plan.offsetX, c.x);
        EXPECT_DOUBLE_EQ(plan.offsetZ, c.z);
    }
}

TEST(DiceLaunchPlan, IsDeterministicForItsSeed) {
    const DiceTableView view{0.4, 0.9};
    const DiceLaunchPlan a =
        DiceLaunchPlan::fromGesture(flick(0.7, {0.6, -0.8}), {0.2, 0.1}, 5, view);
    EXPECT_EQ(a, DiceLaunchPlan::fromGesture(flick(0.7, {0.6, -0.8}), {0.2, 0.1}, 5, view));
    // Only the seed differs from the plan above, so the inequality comes from the seeded spread.
    EXPECT_NE(a, DiceLaunchPlan::fromGesture(flick(0.7, {0.6, -0.8}), {0.2, 0.1}, 6, view));
}

TEST(DiceLaunchPlan, ReducedMotionKeepsAimAndStart) {
    const DiceLaunchPlan plan =
        DiceLaunchPlan::fromGesture(flick(0.9), {0.4, -0.3}, 77, DiceTableView{0.3, 0.8});
    const DiceLaunchPlan calm = plan.reducedMotionPlan();
    EXPECT_EQ(calm.strength, plan.strength);
    EXPECT_EQ(calm.offsetX, plan.offsetX);
    EXPECT_EQ(calm.offsetZ, plan.offsetZ);
    EXPECT_EQ(calm.yaw, plan.yaw);
    // The drop is higher than a full flick's 5.5, but throw and spin are far weaker, and no impact
    // or shake is asked for.
    EXPECT_EQ(calm.dropHeight, 8.0);
    EXPECT_EQ(calm.throwSpeed, 0.8);
    EXPECT_EQ(calm.liftSpeed, 12.0);
    EXPECT_EQ(calm.spinRate, 5.0);
    EXPECT_EQ(calm.minImpacts, 0);
    EXPECT_EQ(calm.cameraShake, 0.0);
}

TEST(DiceTableView, FromCameraOffset) {
    // The offset is x, y, z with y up. Yaw is 0 on the +z side and pi/2 on +x; elevation is the
    // angle above the table, so 10 up and 10 back gives pi/4.
    const DiceTableView behind = DiceTableView::fromCameraOffset(0.0, 10.0, 10.0);
    EXPECT_DOUBLE_EQ(behind.yaw, 0.0);
    EXPECT_DOUBLE_EQ(behind.elevation, std::numbers::pi / 4.0);
    const DiceTableView right = DiceTableView::fromCameraOffset(5.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(right.yaw, std::numbers::pi / 2.0);
    EXPECT_DOUBLE_EQ(right.elevation, 0.0);
    // Below the table plane counts as level with it.
    EXPECT_DOUBLE_EQ(DiceTableView::fromCameraOffset(0.0, -3.0, 4.0).elevation, 0.0);

    // With almost no horizontal offset, or a value that is not finite, no yaw can be derived, so
    // the default view is used. The 5e-7 case shows that the test for zero has a tolerance.
    for (const auto& [x, y, z] :
         {std::tuple{0.0, 12.0, 0.0}, std::tuple{5e-7, 3.0, -5e-7}, std::tuple{nan, 1.0, 1.0},
          std::tuple{inf, 1.0, 0.0}, std::tuple{1.0, nan, 1.0}}) {
        EXPECT_EQ(DiceTableView::fromCameraOffset(x, y, z), DiceTableView::defaultView());
    }
    EXPECT_EQ(DiceTableView::defaultView().elevation, 1.5707963267948966);
}

TEST(DiceTableView, PlanarAngleFollowsTheCamera) {
    struct Case {
        DiceTableView view;
        QPointF stroke;
        // The table direction the throw should take.
        double x;
        double z;
    };
    const double half = std::numbers::pi / 2.0;
    const Case cases[] = {
        // From above: up the screen is -z, right is +x.
        {DiceTableView::defaultView(), {0.0, -1.0}, 0.0, -1.0},
        {DiceTableView::defaultView(), {1.0, 0.0}, 1.0, 0.0},
        // A camera on the +x side: up the screen flies toward -x, right toward -z.
        {DiceTableView{half, 0.7}, {0.0, -1.0}, -1.0, 0.0},
        {DiceTableView{half, 0.7}, {1.0, 0.0}, 0.0, -1.0},
        // Behind the table on +z at a low angle.
        {DiceTableView{0.0, 0.05}, {0.0, -1.0}, 0.0, -1.0},
    };
    for (const Case& c : cases) {
        const double angle = c.view.planarAngleFor(c.stroke);
        // Compares cosine and sine instead of the angle, because -pi and pi are the same
        // direction; the throw toward -x lies right on that wrap.
        EXPECT_NEAR(std::cos(angle), c.x, 1e-12);
        EXPECT_NEAR(std::sin(angle), c.z, 1e-12);
    }
    // A low camera stretches the upward part at most five times.
    const double diagonal = DiceTableView{0.0, 0.0}.planarAngleFor({1.0, -1.0});
    // At elevation 0 the stroke {1, -1} becomes 1 across and -5 away, hence a tangent of -5.
    // Without the cap the stretch would grow without bound as the camera sinks.
    EXPECT_NEAR(std::tan(diagonal), -5.0, 1e-9);
}

TEST(DiceRoll3dResponse, TossDirection) {
    struct Case {
        QPointF release;
        QPointF fallback;
        QPointF expected;
    };
    // The result has length 1: {30, -40} is 50 long and gives {0.6, -0.8}. A release of length 0.5
    // is too short, one of length 1 is enough.
    const Case cases[] = {
        {{30.0, -40.0}, {1.0, 0.0}, {0.6, -0.8}},
        {{1.0, 0.0}, {0.0, 1.0}, {1.0, 0.0}},
        // Too short: the tail decides.
        {{0.3, 0.4}, {0.0, 2.0}, {0.0, 1.0}},
        {{nan, 5.0}, {-3.0, 4.0}, {-0.6, 0.8}},
        // Neither is usable: straight up the screen.
        {{0.3, 0.4}, {0.02, 0.02}, {0.0, -1.0}},
        {{inf, 0.0}, {nan, 1.0}, {0.0, -1.0}},
    };
    for (const Case& c : cases) {
        const QPointF d = DiceRoll3dResponse::tossDirection(c.release, c.fallback);
        EXPECT_NEAR(d.x(), c.expected.x(), 1e-12);
        EXPECT_NEAR(d.y(), c.expected.y(), 1e-12);
    }
}

TEST(DiceRoll3dResponse, EnergyFromToss) {
    struct Case {
        double rate;
        double drag;
        double energy;
    };
    // Energy runs from 0.18 to 1. Rate counts from 0.1 to 1.35 and drag from 0.05 to 0.48, so
    // 0.725 and 0.265 both lie exactly half way. One value that is not finite voids the other too:
    // NaN with a drag of 0.3 gives the minimum.
    const Case cases[] = {
        {0.0, 0.0, 0.18},
        {1.35, 0.0, 1.0},
        {9.0, 0.0, 1.0},
        {0.0, 0.48, 1.0},
        {0.1, 0.05, 0.18},
        // Half way up the rate's curve.
        {0.725, 0.0, 0.18 + 0.82 * std::pow(0.5, 0.58)},
        // The larger of the two counts.
        {0.725, 0.265, 0.18 + 0.82 * std::pow(0.5, 0.58)},
        {nan, 0.3, 0.18},
        {0.5, inf, 0.18},
        {-inf, 0.0, 0.18},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DiceRoll3dResponse::energyFromToss(c.rate, c.drag), c.energy, 1e-12)
            << c.rate << ", " << c.drag;
    }
}

} // namespace
} // namespace velmora
