// The coin stage's numbers: timings, the launcher's curves, the spring, the
// framing table and the camera's tracking and orbit, and the stroke rules.
#include "app/coin/coin_camera_rig.h"
#include "app/coin/coin_launcher_animation.h"
#include "app/coin/coin_stage_timing.h"
#include "app/coin/coin_stroke.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace velmora;
using namespace std::chrono_literals;

// The reduced peak time and strike are the numbers from which the stage core's reduced-motion test
// works out its release moment, so changing them here means changing them there.
TEST(CoinStageTiming, NormalAndReducedMotionLengths) {
    const auto normal = CoinStageTiming::forMotion(false);
    EXPECT_DOUBLE_EQ(normal.windup, 0.27);
    EXPECT_DOUBLE_EQ(normal.peakFraction, 0.68);
    EXPECT_DOUBLE_EQ(normal.strike, 0.067);
    EXPECT_DOUBLE_EQ(normal.blend, 0.32);
    const auto reduced = CoinStageTiming::forMotion(true);
    EXPECT_NEAR(reduced.peakTime(), 0.0744, 1e-12);
    EXPECT_DOUBLE_EQ(reduced.strike, 0.034);
    EXPECT_DOUBLE_EQ(reduced.blend, 0.12);
}

// The start time is where the wind-up's sine curve already has the angle the player pulled to, so
// the thumb doesn't jump. A bend turns the thumb by half its value: 0.44 gives 0.22, the full
// amplitude at strength 0, and 0.22 gives 0.11, half of it.
TEST(CoinStageTiming, APulledLauncherStartsTheWindUpNearItsPeak) {
    const auto timing = CoinStageTiming::forMotion(false);
    EXPECT_DOUBLE_EQ(coinWindupStartTime(0.0, 0.5, timing), 0.0);
    // Amplitude 0.22 for strength 0: a bend of 0.44 or more starts at the peak.
    EXPECT_NEAR(coinWindupStartTime(0.44, 0.0, timing), timing.peakTime(), 1e-12);
    EXPECT_NEAR(coinWindupStartTime(1.0, 0.0, timing), timing.peakTime(), 1e-12);
    EXPECT_NEAR(coinWindupStartTime(2.0, 0.0, timing), timing.peakTime(), 1e-12);
    // Half-way in sine: asin(0.5) is a third of pi/2.
    EXPECT_NEAR(coinWindupStartTime(0.22, 0.0, timing), timing.peakTime() / 3.0, 1e-12);
    // Strength 1 gives the largest amplitude, 0.5, and a strength below 0 is treated as 0.
    EXPECT_DOUBLE_EQ(coinWindupAmplitude(1.0), 0.5);
    EXPECT_DOUBLE_EQ(coinWindupAmplitude(-3.0), 0.22);
}

TEST(CoinLauncher, StrikeFallsToTheReleaseAngleThenPastIt) {
    const double strength = 0.5;
    // The strike starts at the angle where the wind-up ended, so the two curves join without a
    // jump. At 60 % it passes -0.1, the release, and at strength 0.5 it ends at -0.28 - 0.09 =
    // -0.37.
    EXPECT_NEAR(coin_launcher::strikeThumb(0.0, strength), coinWindupAmplitude(strength), 1e-12);
    EXPECT_NEAR(coin_launcher::strikeThumb(0.6, strength), -0.1, 1e-12);
    EXPECT_NEAR(coin_launcher::strikeThumb(1.0, strength), -0.28 - 0.18 * strength, 1e-12);
    // Falling accelerates: the first half of the drop takes more than half of its time.
    const double start = coin_launcher::strikeThumb(0.0, strength);
    // 0.3 is half the time to the release at 0.6, and (start - 0.1) / 2 is the angle midway
    // between the start and -0.1. A thumb still above that angle has done less than half its drop.
    EXPECT_GT(coin_launcher::strikeThumb(0.3, strength), (start - 0.1) / 2.0);
}

TEST(CoinLauncher, WindUpRecoilAndExit) {
    const auto timing = CoinStageTiming::forMotion(false);
    // Equal at the peak and at the end of the wind-up: the thumb holds its full angle in between,
    // which is what lets it wait for a plan.
    EXPECT_NEAR(coin_launcher::windupThumb(timing.peakTime(), 1.0, timing), 0.5, 1e-12);
    EXPECT_NEAR(coin_launcher::windupThumb(timing.windup, 1.0, timing), 0.5, 1e-12);
    EXPECT_NEAR(coin_launcher::windupHand(timing.peakTime(), timing, false).y, -0.035, 1e-12);
    // Reduced motion: no dip, no bob.
    EXPECT_EQ(coin_launcher::windupHand(timing.peakTime(), timing, true).y, 0.0);
    EXPECT_EQ(coin_launcher::recoilHand(0.18, 1.0, true).y, 0.0);
    EXPECT_NEAR(coin_launcher::recoilHand(0.18, 1.0, false).y, 0.055, 1e-12);
    // Exactly 0 at 0.36 s, so the recoil leaves no remainder in the resting pose. At time 0 it is
    // -0.28 - 0.18 = -0.46, the angle at which a strike of strength 1 ends.
    EXPECT_EQ(coin_launcher::recoilThumb(0.36, 1.0, false), 0.0);
    EXPECT_EQ(coin_launcher::recoilThumb(0.1, 1.0, true), 0.0);
    EXPECT_NEAR(coin_launcher::recoilThumb(0.0, 1.0, false), -0.46, 1e-12);

    // The first argument is the progress so far, the second the time step: 0.175 s gives half, so
    // the whole exit takes 0.35 s. With reduced motion even a 0.02 s step finishes it.
    EXPECT_NEAR(coin_launcher::advanceHandExit(0.0, 0.175, false), 0.5, 1e-12);
    EXPECT_EQ(coin_launcher::advanceHandExit(0.0, 0.02, true), 1.0);
    const CoinHandPose gone = coin_launcher::exitHand(1.0);
    EXPECT_NEAR(gone.x, 3.6, 1e-12);
    EXPECT_NEAR(gone.y, -1.6, 1e-12);
    EXPECT_NEAR(gone.rotationZ, -0.35, 1e-12);
    // The hand is hidden only once the exit is complete; at 0.99 it is still drawn, almost at its
    // far position.
    EXPECT_FALSE(gone.visible);
    EXPECT_TRUE(coin_launcher::exitHand(0.99).visible);
}

TEST(CoinLauncher, HeldBendEasesAndSnaps) {
    // Each call covers 45 % of the remaining way. That alone would only creep towards the target,
    // so a remainder as small as 0.001 snaps onto it, and an exact comparison can succeed.
    EXPECT_NEAR(coin_launcher::easeHeldBend(0.0, 1.0), 0.45, 1e-12);
    EXPECT_EQ(coin_launcher::easeHeldBend(0.999, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(coin_launcher::heldThumb(1.0), 0.5);
}

TEST(CoinLauncher, SpringSquashesAndStretchesWithinItsLimits) {
    struct Case {
        double offset;
        double scale;
    };
    // Winding past rest squashes by 0.94 per unit: 0.25 gives 1 - 0.235, 0.5 gives 0.53, and 0.9
    // stays at that limit. The other way it stretches by 0.5 per unit, so -0.1 gives 1.05 and
    // anything from -0.2 on stays at 1.1.
    for (const Case c : {Case{0.0, 1.0}, Case{0.25, 1.0 - 0.235}, Case{0.5, 0.53}, Case{0.9, 0.53},
                         Case{-0.1, 1.05}, Case{-0.2, 1.1}, Case{-0.6, 1.1}}) {
        EXPECT_NEAR(coin_launcher::springScaleY(c.offset), c.scale, 1e-12) << c.offset;
    }
}

TEST(CoinCamera, FramingByAspect) {
    struct Case {
        double aspect;
        CoinFraming framing;
    };
    // The cases sit in pairs on both sides of each border. 0.82 and 1.35 themselves both belong to
    // the middle framing, so the lower border is inclusive and the upper one is too.
    for (const Case c : {Case{0.5, {5.9, 0.55, 4.4}}, Case{0.819, {5.9, 0.55, 4.4}},
                         Case{0.82, {5.6, 0.85, 4.1}}, Case{1.35, {5.6, 0.85, 4.1}},
                         Case{1.351, {5.35, 0.85, 4.6}}, Case{2.5, {5.35, 0.85, 4.6}}}) {
        const CoinFraming f = coin_camera::framingFor(c.aspect);
        EXPECT_DOUBLE_EQ(f.distance, c.framing.distance) << c.aspect;
        EXPECT_DOUBLE_EQ(f.cameraX, c.framing.cameraX) << c.aspect;
        EXPECT_DOUBLE_EQ(f.orbitDistance, c.framing.orbitDistance) << c.aspect;
    }
    // A surface without height counts as 1 pixel high; none at all frames as narrow.
    EXPECT_DOUBLE_EQ(coin_camera::aspectOf(300, 0), 300.0);
    EXPECT_DOUBLE_EQ(coin_camera::aspectOf(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(coin_camera::aspectOf(1280, 800), 1.6);
    // A width that is not a number must not reach the camera, where it would spread into each
    // position computed from it; it counts as no width.
    EXPECT_DOUBLE_EQ(coin_camera::aspectOf(std::nan(""), 800), 0.0);
}

TEST(CoinCamera, TrackingSitsAboveAndInFrontOfTheCoinWithinTheRoom) {
    const glm::vec3 coin(0.4f, 2.0f, -0.5f);
    // At aspect 1.6 the offsets are 0.85 to the side and 5.35 in front, plus 0.9 up: 0.4 + 0.85 =
    // 1.25 and 2.0 + 0.9 = 2.9. The narrow framing adds 0.55 instead, giving 0.95, and the last
    // argument switches the distance to the orbit's 4.6.
    const glm::vec3 wide = coin_camera::trackingPosition(coin, 1.6, false);
    EXPECT_NEAR(wide.x, 1.25f, 1e-5);
    EXPECT_NEAR(wide.y, 2.9f, 1e-5);
    EXPECT_NEAR(wide.z, -0.5f + 5.35f, 1e-5);
    EXPECT_NEAR(coin_camera::trackingPosition(coin, 0.5, false).x, 0.95f, 1e-5);
    EXPECT_NEAR(coin_camera::trackingPosition(coin, 1.6, true).z, -0.5f + 4.6f, 1e-5);
    // 2.9 + 0.85 = 3.75 would lie outside the room and is held at 3.0, while -3.4 + 0.55 = -2.85
    // comes out unchanged.
    EXPECT_FLOAT_EQ(coin_camera::trackingPosition({2.9f, 0, 0}, 1.6, false).x, 3.0f);
    EXPECT_FLOAT_EQ(coin_camera::trackingPosition({-3.4f, 0, 0}, 0.5, false).x, -2.85f);
}

TEST(CoinCamera, OrbitKeepsDistanceHeightAndRoom) {
    const CoinFraming framing = coin_camera::framingFor(1.6);
    const glm::vec3 coin(0.0f, 0.088f, 0.0f);
    const glm::vec3 target = coin_camera::orbitTarget(coin, framing);
    // The distance holds as long as no limit steps in. In the next cases the limits win: 4.0 +
    // 1.05 = 5.05 is held at 4.3, and a coin far to the left leaves x at -2.6.
    EXPECT_NEAR(glm::length(target - coin), 4.6f, 1e-3);
    EXPECT_GE(target.y, coin.y + 1.05f - 1e-5);
    // High up, the height range wins over "1.05 above the coin".
    EXPECT_FLOAT_EQ(coin_camera::orbitTarget({0.0f, 4.0f, 0.0f}, framing).y, 4.3f);
    EXPECT_FLOAT_EQ(coin_camera::orbitTarget({-9.0f, 0.1f, 0.0f}, framing).x, -2.6f);
    // The coin on the camera's resting spot: no direction, no division by zero.
    const glm::vec3 onSpot = coin_camera::orbitTarget({0.85f, 2.25f, 5.35f}, framing);
    EXPECT_FALSE(std::isnan(onSpot.x));
}

TEST(CoinCamera, FollowFactorsAndTheIdleAim) {
    // The flags are tried in order: the first gives 1.0, a jump straight to the target, the second
    // 0.32. Without either, the third decides whether speed counts: if not, 0.18 even at speed 9;
    // if so, 0.1 at rest, 0.28 at speed 2 and never more than 0.42.
    EXPECT_EQ(coin_camera::followFactor(true, false, true, 0.0), 1.0);
    EXPECT_EQ(coin_camera::followFactor(false, true, false, 0.0), 0.32);
    EXPECT_EQ(coin_camera::followFactor(false, false, false, 9.0), 0.18);
    EXPECT_EQ(coin_camera::followFactor(false, false, true, 0.0), 0.1);
    EXPECT_NEAR(coin_camera::followFactor(false, false, true, 2.0), 0.28, 1e-12);
    EXPECT_EQ(coin_camera::followFactor(false, false, true, 20.0), 0.42);
    const CoinFraming framing = coin_camera::framingFor(1.6);
    const glm::vec3 straight = coin_camera::idleTarget(framing, 0.0);
    EXPECT_FLOAT_EQ(straight.x, 0.85f);
    EXPECT_FLOAT_EQ(straight.z, 5.35f);
    const glm::vec3 turned = coin_camera::idleTarget(framing, 0.3);
    // The aim swings the camera around the vertical axis through the origin, so its horizontal
    // distance, about 5.42, stays the same while x grows.
    EXPECT_NEAR(glm::length(glm::vec2(turned.x, turned.z)), glm::length(glm::vec2(0.85f, 5.35f)), 1e-5);
    EXPECT_GT(turned.x, straight.x);
    const glm::vec3 calm = coin_camera::windupTarget(framing, 1.0, true, 0.5);
    const glm::vec3 shaky = coin_camera::windupTarget(framing, 1.0, false, 0.5);
    // Reduced motion keeps 12 % of the sideways shake instead of removing it. The move of 0.28
    // towards the coin is checked on the shaky camera.
    EXPECT_NEAR(calm.x - 0.85f, 0.12f * (shaky.x - 0.85f), 1e-5);
    EXPECT_NEAR(shaky.z, 5.35f - 0.28f, 1e-5);
}

// Plays the points 16 ms apart: the first begins the stroke, the inner ones are moves and the last
// goes only to finish. Three points give one move at 16 ms and the finish at 32 ms; two points
// give no move at all. The list must not be empty.
GestureTrace stroke(CoinStroke& s, std::vector<QPointF> points, QSizeF surface) {
    s.begin(0, points.front());
    // Written as i + 1 < size because size - 1 on an unsigned number would wrap around for an
    // empty list.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        s.move(points[i], std::chrono::microseconds(16000 * static_cast<long>(i)), surface, true);
    }
    return s.finish(points.back(), std::chrono::microseconds(16000 * static_cast<long>(points.size() - 1)), surface);
}

TEST(CoinStroke, TapsShortSwipesAndPulls) {
    const QSizeF surface(900, 600);
    CoinStroke s;
    // No movement and a swipe of about 7 px both count as a tap, so a shaky finger doesn't change
    // the strength.
    EXPECT_EQ(coinFlipLaunch(stroke(s, {{100, 100}, {100, 100}}, surface), false, 0).strength, tapStrength);
    EXPECT_EQ(coinFlipLaunch(stroke(s, {{100, 100}, {104, 94}}, surface), false, 0).strength, tapStrength);

    // 12 px down is not a pull yet.
    s.begin(0, {100, 100});
    s.move({100, 112}, 16ms, surface, true);
    EXPECT_FALSE(s.pulling());
    // One pixel more tips it over: the limit of 12 px has to be exceeded, not just reached. Down
    // is positive y.
    s.move({100, 113}, 32ms, surface, true);
    EXPECT_TRUE(s.pulling());

    // A third of the height down and back up keeps its deepest depth; released
    // without a flick it is 0.72, medium.
    s.begin(0, {100, 100});
    s.move({100, 200}, 16ms, surface, true);
    // 298 is 198 px below the start, which is 0.33 of the 600 px height and already full depth.
    // The move back up to 250 must not lower it.
    s.move({100, 298}, 200ms, surface, true);
    s.move({100, 250}, 400ms, surface, true);
    EXPECT_NEAR(s.depth(), 1.0, 1e-9);
    // Pulling and depth are read before finish, which ends the tracking; the launch is then
    // computed from these saved values and the trace.
    const bool pulled = s.pulling();
    const double depth = s.depth();
    const GestureTrace trace = s.finish({100, 250}, 600ms, surface);
    const CoinFlipLaunch launch = coinFlipLaunch(trace, pulled, depth);
    EXPECT_NEAR(launch.strength.normalized, 0.72, 1e-9);
    EXPECT_EQ(launch.strength.tier, GestureTier::medium);
    EXPECT_EQ(launch.strength.direction, QPointF(0, -1));
    EXPECT_DOUBLE_EQ(launch.bend, 1.0);
    EXPECT_FALSE(s.tracking());

    // A zero-sized surface never divides by zero.
    s.begin(0, {0, 0});
    // A downward move of 50 px would be a deep pull on a real surface, but without a height it has
    // no depth.
    s.move({0, 50}, 16ms, QSizeF(0, 0), true);
    EXPECT_EQ(s.depth(), 0.0);
    EXPECT_EQ(s.aim(QSizeF(0, 0)), 0.0);
}

} // namespace
