/*
 * Checks the arithmetic beneath a coin flip against numbers worked out by hand: launch plans, the
 * impact gate, the physics bodies, launch velocities and playground tosses. Random parts are
 * predicted by a second generator with the same seed, which works only while the code under test
 * draws its numbers in the same order. Most tests call one function and compare fields, so a
 * changed constant shows up as a failure of the rule it belongs to.
 */
#include "app/coin/coin_flip_planner.h"
#include "app/coin/coin_impact_gate.h"
#include "app/coin/coin_launch_plan.h"
#include "app/coin/coin_world.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace velmora {
namespace {

// The tier is passed separately from the strength, so a test can pair them freely.
GestureStrength stroke(GestureTier tier, double normalized, QPointF direction = {0.0, -1.0}) {
    return GestureStrength{GestureKind::flick, tier, normalized, 1.0, direction};
}

// Repeats the first draw for a seed and stretches it around zero: 0.25 becomes -0.5. It matches
// the plan only while fromGesture takes its jitter from the first draw.
double jitterOf(std::int64_t seed) {
    return SeededRandom(seed).nextDouble() * 2.0 - 1.0;
}

TEST(CoinLaunchPlan, ATapTierStrokeIsASmallHopWhateverItsDirection) {
    const GestureStrength strokes[] = {tapStrength, stroke(GestureTier::tap, 0.15, {1.0, 0.0}),
                                       stroke(GestureTier::tap, 0.02, {0.0, 1.0})};
    for (const GestureStrength& s : strokes) {
        // The seeds run from zero to one below the largest signed 32-bit value.
        for (std::int64_t seed : {0LL, 1LL, 99LL, 123456789LL, 2147483646LL}) {
            const CoinLaunchPlan plan = CoinLaunchPlan::fromGesture(s, seed);
            EXPECT_GE(plan.velocityY, 2.7265);
            EXPECT_LT(plan.velocityY, 3.5055);
            EXPECT_DOUBLE_EQ(plan.depthSpeed, 0.24);
            EXPECT_EQ(plan.minImpacts, 1);
            EXPECT_DOUBLE_EQ(plan.cameraIntensity, 0.06);
            // Only the jitter moves a tap sideways; the stroke pointing fully to the right adds
            // nothing.
            EXPECT_DOUBLE_EQ(plan.velocityX, 0.08 * jitterOf(seed));
        }
    }
}

TEST(CoinLaunchPlan, FullStrengthStraightUp) {
    for (std::int64_t seed : {3LL, 4242LL}) {
        const CoinLaunchPlan plan =
            CoinLaunchPlan::fromGesture(stroke(GestureTier::hard, 1.0), seed);
        const double jitter = jitterOf(seed);
        EXPECT_DOUBLE_EQ(plan.strength, 1.0);
        // At full strength the power term is 1, so the lift is 11.5 + 2.2 = 13.7.
        EXPECT_NEAR(plan.velocityY, 13.7, 1e-12);
        EXPECT_NEAR(plan.velocityX, 0.14 * jitter, 1e-12);
        EXPECT_NEAR(plan.spin, 26.03 + 1.2 * jitter, 1e-12);
        EXPECT_NEAR(plan.cameraIntensity, 1.0, 1e-12);
        EXPECT_EQ(plan.minImpacts, 5);
    }
}

TEST(CoinLaunchPlan, MinImpactsRoundsHalvesAwayFromZero) {
    struct Case {
        double normalized;
        int minImpacts;
    };
    // The expected values fit 1 + 4 * normalized, capped at 5. 0.37 gives 2.48 and rounds to 2,
    // while 0.375 gives 2.5 and must become 3. Rounding halves to even would give 2 there, and 4
    // instead of 5 for 0.875.
    const Case cases[] = {{0.16, 2},  {0.37, 2},  {0.375, 3}, {0.5, 3},
                          {0.625, 4}, {0.875, 5}, {1.0, 5},   {1.7, 5}};
    for (const Case& c : cases) {
        const CoinLaunchPlan plan =
            CoinLaunchPlan::fromGesture(stroke(GestureTier::medium, c.normalized), 11);
        EXPECT_EQ(plan.minImpacts, c.minImpacts) << c.normalized;
    }
}

TEST(CoinLaunchPlan, ADownwardStrokeStillLaunchesUpward) {
    const CoinLaunchPlan down =
        CoinLaunchPlan::fromGesture(stroke(GestureTier::soft, 0.3, {0.0, 1.0}), 5);
    // About 4.46 for a strength of 0.3. The downward stroke keeps 0.703 of it, about 3.14, so the
    // coin still rises.
    const double lift = std::pow(0.3, 1.35) * 11.5 + 2.2;
    EXPECT_NEAR(down.velocityY, 0.703 * lift, 1e-12);
    const CoinLaunchPlan right =
        CoinLaunchPlan::fromGesture(stroke(GestureTier::soft, 0.3, {3.0, 0.0}), 5);
    // A direction of 3.0 counts as 1.0, so the sideways speed is 0.63 + 0.5 = 1.13 plus jitter,
    // not three times that.
    EXPECT_NEAR(right.velocityX, 1.0 * (2.1 * 0.3 + 0.5) + 0.14 * jitterOf(5), 1e-12);
}

TEST(CoinLaunchPlan, IsAFunctionOfStrengthAndSeed) {
    const GestureStrength s = stroke(GestureTier::medium, 0.6, {0.3, -0.9});
    // Candidate seeds run past the ticket range.
    const std::int64_t beyond = std::int64_t(OutcomeTicket<bool>::maxSeed) + 7919LL * 23;
    EXPECT_EQ(CoinLaunchPlan::fromGesture(s, beyond), CoinLaunchPlan::fromGesture(s, beyond));
    // Neighbouring seeds must give different plans, or trying further candidates would gain
    // nothing.
    EXPECT_NE(CoinLaunchPlan::fromGesture(s, beyond), CoinLaunchPlan::fromGesture(s, beyond + 1));
    EXPECT_TRUE(std::isfinite(CoinLaunchPlan::fromGesture(s, beyond).spin));
}

TEST(CoinImpactGate, RecordsFastImpactsAtLeastSixStepsApart) {
    struct Hit {
        int step;
        double speed;
    };
    // Collisions as a contact feed would deliver them during a flight.
    const Hit feed[] = {{0, 0.9},  {3, 2.0},  {5, 1.0},  {6, 0.549}, {8, 0.55},
                        {13, 3.0}, {14, 3.0}, {40, 1.2}, {45, 1.2},  {46, 0.8}};
    CoinImpactGate gate;
    for (const Hit& hit : feed) {
        gate.offer(hit.step, hit.speed);
    }
    // An impact in step n is stored as frame n + 1, because frame 0 is the starting pose.
    const std::vector<CoinFlipImpact> expected{
        {1, 0.9}, {9, 0.55}, {15, 3.0}, {41, 1.2}, {47, 0.8}};
    EXPECT_EQ(gate.impacts(), expected);
}

TEST(CoinWorld, FacesFollowTheCoinsOwnUpAxis) {
    struct Case {
        glm::quat orientation;
        bool heads;
    };
    const glm::vec3 x(1, 0, 0);
    const glm::vec3 z(0, 0, 1);
    // Tilts of 80 and 100 degrees lie on either side of level, where the up axis changes sign. The
    // last case turns a flipped coin about the vertical, which must not change its face.
    const Case cases[] = {
        {glm::quat(1, 0, 0, 0), true},
        {glm::angleAxis(glm::pi<float>(), x), false},
        {glm::angleAxis(glm::radians(80.0f), z), true},
        {glm::angleAxis(glm::radians(100.0f), z), false},
        {glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)) *
             glm::angleAxis(glm::pi<float>(), x),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coinFaceIsHeads(c.orientation), c.heads);
    }
}

TEST(CoinWorld, BuildsTheRoomTheLauncherAndTheCoin) {
    auto world = buildCoinWorld();
    EXPECT_EQ(world->bodies().size(), 6u);
    EXPECT_FLOAT_EQ(world->settings().gravity.y, -12.5f);
    EXPECT_EQ(world->settings().solverIterations, 24);
    EXPECT_FLOAT_EQ(world->settings().defaultMaterial.friction, 0.46f);
    EXPECT_FLOAT_EQ(world->settings().defaultMaterial.restitution, 0.36f);
    const auto launcher = addCoinLauncherColliders(*world);
    EXPECT_EQ(launcher.size(), 4u);
    EXPECT_EQ(world->bodies().size(), 10u);
    // Removal takes the list that adding returned, and the count must fall back to the room's own
    // six bodies.
    removeCoinLauncherColliders(*world, launcher);
    EXPECT_EQ(world->bodies().size(), 6u);

    struct Case {
        double strength;
        float damping;
    };
    // Damping falls in a straight line from 0.09 to 0.055, so 0.5 gives 0.09 - 0.0175 = 0.0725. A
    // strength of -1 is treated as 0.
    for (const Case& c :
         {Case{0.0, 0.09f}, Case{1.0, 0.055f}, Case{-1.0, 0.09f}, Case{0.5, 0.0725f}}) {
        const auto coin = buildCoinBody(glm::quat(1, 0, 0, 0), glm::vec3(0, 2, 0), c.strength);
        EXPECT_FLOAT_EQ(coin->settings().linearDamping, c.damping) << c.strength;
        EXPECT_FLOAT_EQ(coin->settings().mass, 0.18f);
        EXPECT_FLOAT_EQ(coin->settings().sleepSpeedLimit, 0.16f);
        EXPECT_FLOAT_EQ(coin->settings().sleepTimeLimit, 0.32f);
    }
}

TEST(CoinWorld, LaunchVelocitiesFollowThePlanSideAndSpin) {
    const CoinLaunchPlan plan{0.5, 0.4, 8.0, 2.0, 10.0, 0.5, 3};
    auto coin = buildCoinBody(glm::quat(1, 0, 0, 0), glm::vec3(0, 2, 0), plan.strength);
    // The side sign turns only the depth speed, 2.0 to -2.0. The spin scale applies to the turns
    // about x and z, 4.55 and 13, but not to the turn about y, which comes from the sideways
    // speed: 0.4 * 1.7 = 0.68.
    applyCoinLaunch(*coin, plan, -1.0, 1.3);
    EXPECT_EQ(coin->linearVelocity(), glm::vec3(0.4f, 8.0f, -2.0f));
    const glm::vec3 w = coin->angularVelocity();
    EXPECT_FLOAT_EQ(w.x, float(10.0 * 0.35 * 1.3));
    EXPECT_FLOAT_EQ(w.y, float(0.4 * 1.7));
    EXPECT_FLOAT_EQ(w.z, float(10.0 * 1.3));
}

TEST(SandboxCoinToss, TapsHopAndStrokesThrowAlongTheirDirection) {
    SeededRandom tapRandom(8);
    // A twin generator predicts the toss. It must draw in the same order, first the sideways
    // jitter and then the extra spin.
    SeededRandom expected(8);
    const double j = expected.nextDouble() * 2.0 - 1.0;
    const double r = expected.nextDouble();
    const CoinTossImpulse hop = sandboxCoinToss(tapStrength, tapRandom);
    EXPECT_FLOAT_EQ(hop.velocity.x, float(0.4 * j));
    EXPECT_FLOAT_EQ(hop.velocity.y, 1.6f);
    EXPECT_FLOAT_EQ(hop.velocity.z, float(0.25 * j));
    EXPECT_FLOAT_EQ(hop.angularVelocity.x, float(3.2 + 1.6 * r));

    SeededRandom random(9);
    const CoinTossImpulse down =
        sandboxCoinToss(stroke(GestureTier::hard, 1.0, {0.0, 1.0}), random);
    // Even a stroke straight down throws the coin upward; the direction shows in the depth speed
    // instead.
    EXPECT_FLOAT_EQ(down.velocity.y, 6.4f);
    EXPECT_FLOAT_EQ(down.velocity.z, 3.2f); // toward the camera
    // Only the size of this spin is checked, not which way it turns.
    EXPECT_FLOAT_EQ(std::fabs(down.angularVelocity.z), 9.2f);
    // A fresh generator is needed because the first one has already moved on; reusing it would
    // give different draws.
    SeededRandom again(9);
    const CoinTossImpulse repeat =
        sandboxCoinToss(stroke(GestureTier::hard, 1.0, {0.0, 1.0}), again);
    EXPECT_EQ(repeat.angularVelocity, down.angularVelocity);
}

} // namespace
} // namespace velmora
