/*
 * Checks the wheel's camera framing, scene layout, pointer handling and fairness by calling the
 * classes directly. Pointer events go into the stage motion, which turns them into drags and
 * releases on a controller. The tests then step that controller by hand at 1/60 s until it returns
 * a settle event, which says whether the stop was planned and on which slice. The last test plays
 * 6,000 such spins and runs a chi-square test on the winners.
 */
#include "app/adventure/adventure_random.h"
#include "app/wheel/wheel3d_camera_frame.h"
#include "app/wheel/wheel3d_controller.h"
#include "app/wheel/wheel3d_scene.h"
#include "app/wheel/wheel3d_stage_motion.h"
#include "scene3d/geometries/ring_geometry.h"
#include "scene3d/objects/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace velmora {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(Wheel3dCameraFrame, FramesFollowTheAspectRatio) {
    const Wheel3dCameraFrame square = Wheel3dCameraFrame::suggestedForAspect(1.0);
    EXPECT_EQ(square.fovDegrees, 35);
    EXPECT_DOUBLE_EQ(square.cameraX, 0.22);
    EXPECT_DOUBLE_EQ(square.cameraY, 0.42);
    EXPECT_NEAR(square.cameraZ, 7.01, 0.01);
    EXPECT_NEAR(Wheel3dCameraFrame::suggestedForAspect(0.5).cameraZ, 11.2, 1e-9);
    // Very narrow views share one frame: 0.3 gives exactly what 0.45 gives.
    EXPECT_EQ(Wheel3dCameraFrame::suggestedForAspect(0.3), Wheel3dCameraFrame::suggestedForAspect(0.45));
    const Wheel3dCameraFrame wide = Wheel3dCameraFrame::suggestedForAspect(2.0);
    EXPECT_EQ(wide.fovDegrees, 36);
    EXPECT_NEAR(wide.cameraZ, 6.68, 0.01);
    EXPECT_DOUBLE_EQ(wide.targetY, 0.38);
    EXPECT_EQ(wide.near, 0.1);
    EXPECT_EQ(wide.far, 50);

    // The rotor centre lands near, not exactly at, the middle of the view.
    const QPointF centre = square.rotorCenterOnScreen(QSizeF(800, 800));
    EXPECT_NEAR(centre.x(), 400, 40);
    EXPECT_NEAR(centre.y(), 400, 80);
    // Screen y grows downwards, so a rotor below the point looked at lands at a y greater than
    // 400.
    EXPECT_GT(centre.y(), 400); // the camera looks at y 0.42, above the rotor
}

TEST(Wheel3dScene, BuildsTheRotorAndPointerAsLaidOut) {
    // Records the callback's arguments, to show that the scene asks once for each slice, in index
    // order.
    std::vector<int> asked;
    Wheel3dScene two(2, 1.0, [&](int i) {
        asked.push_back(i);
        return nullptr;
    });
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    EXPECT_EQ(Wheel3dScene::sliceSegments(2), 15);
    EXPECT_EQ(Wheel3dScene::sliceSegments(32), 3);
    EXPECT_NEAR(Wheel3dScene::sliceGap(2), 0.018, 1e-12);
    EXPECT_NEAR(Wheel3dScene::sliceGap(32), 0.018, 1e-12);
    ASSERT_NE(two.sliceMesh(1), nullptr);
    EXPECT_FLOAT_EQ(two.sliceMesh(1)->position.z, 0.162f);
    // At rest the pointer hangs above the rim, blade down.
    const auto* pointer = two.pointerGroup();
    EXPECT_NEAR(pointer->position.x, 0.0f, 1e-6);
    EXPECT_NEAR(pointer->position.y, 1.9f, 1e-6);
    EXPECT_NEAR(pointer->position.z, 0.48f, 1e-6);
    EXPECT_NEAR(pointer->rotation().z, kPi, 1e-6);

    Wheel3dSnapshot snapshot;
    snapshot.angle = 1.0;
    // The snapshot angle (1.0) and the pose angle (1.25) differ on purpose: the spin node must
    // take the one from the pose.
    two.sync(snapshot, Wheel3dScenePose{1.25, 0.5, 0, 0, 0});
    EXPECT_NEAR(two.spinNode()->rotation().z, 1.25, 1e-6);
}

TEST(Wheel3dStageMotion, PresentationTurnsTheWinnerHorizontalFromSevenSlices) {
    // Six or fewer: back to the home pose, the pointer swung to the winner.
    EXPECT_NEAR(wheel3dPresentationAngleForSelection(2, 6, -2 * 2 * kPi / 6), 4 * kPi / 6, 1e-12);
    EXPECT_NEAR(wheel3dPresentationAngleForSelection(0, 4, 0.0), 0.0, 1e-12);
    // Slice 0 of 8 at rest: it points right after a quarter turn clockwise.
    EXPECT_NEAR(wheel3dPresentationAngleForSelection(0, 8, 0.0), -kPi / 2, 1e-12);
    // Slice 2 of 8 (left half) turns to point left: wrapped into (-pi, pi].
    const double angle = wheel3dPresentationAngleForSelection(2, 8, -2 * 2 * kPi / 8);
    EXPECT_GT(angle, -kPi);
    EXPECT_LE(angle, kPi);
}

// The callback given to the controller discards the work it receives, so a test has to call
// advance itself. The settled field keeps the first settle event, and runToRest does nothing while
// it is filled; a test that wants a second run must reset it.
struct MotionFixture : ::testing::Test {
    Wheel3dController controller{8, [](std::function<void()>) {}};
    Wheel3dStageMotion motion;
    Wheel3dOutcome planned{5, QStringLiteral("five"), QStringLiteral("wheel-1")};
    std::optional<Wheel3dSettleEvent> settled;

    void SetUp() override {
        motion.setController(&controller);
        motion.setViewSize(QSizeF(600, 600));
        motion.setRotorCenter(QPointF(300, 300));
        motion.setPlannedOutcome(planned);
    }
    void runToRest() {
        // 2,000 steps are about 33 simulated seconds. If the wheel has not come to rest by then,
        // settled stays empty and the caller's assertion fails.
        for (int i = 0; i < 2000 && !settled; ++i) {
            const Wheel3dAdvanceResult result = controller.advance(1.0 / 60);
            if (result.settled) {
                settled = result.settled;
            }
        }
    }
};

TEST_F(MotionFixture, AQuickTapSpinsOntoThePlannedSlice) {
    motion.pointerDown(0, QPointF(300, 100), 0, true);
    // The pointer drifts about 6 px in 120 ms and the release still counts as a tap, not as a
    // drag.
    motion.pointerUp(0, QPointF(305, 104), 120);
    EXPECT_TRUE(controller.isMoving());
    runToRest();
    ASSERT_TRUE(settled);
    EXPECT_TRUE(settled->planned);
    EXPECT_EQ(settled->outcome.sliceIndex, 5);
    EXPECT_EQ(controller.selectedIndex(), 5);
}

TEST_F(MotionFixture, ATapOnAMovingWheelOnlyStopsItAndGlidesWithoutADecision) {
    controller.flick(planned);
    controller.advance(0.05);
    // Pressing during the flick catches the wheel at once. The release that follows has no
    // movement, so the wheel settles without using the planned outcome, although one is set.
    motion.pointerDown(0, QPointF(300, 100), 1000, false);
    EXPECT_TRUE(controller.isDragging());
    motion.pointerUp(0, QPointF(300, 100), 1100);
    runToRest();
    ASSERT_TRUE(settled);
    EXPECT_FALSE(settled->planned);
}

TEST_F(MotionFixture, ReleaseSpeedDecidesBetweenASpinAndAGlide) {
    struct Case {
        bool mouse;
        double radiansPerSecond; // before the mouse gain
        bool spins;
    };
    // A mouse release needs far less speed than a touch release: 0.6 rad/s already spins with the
    // mouse, while 1.8 rad/s by touch still glides.
    const Case cases[] = {{true, 0.6, true}, {true, 0.45, false}, {false, 2.6, true}, {false, 1.8, false}};
    for (const Case& c : cases) {
        settled.reset();
        // A new wheel for each case starts at rest, with nothing left over from the case before.
        // The motion is pointed back at the fixture's controller at the end of the pass, before
        // this local wheel is destroyed.
        Wheel3dController wheel(8, [](std::function<void()>) {});
        motion.setController(&wheel);
        const double radius = 200;
        double t = 0;
        double a = kPi / 2;
        // The sine is subtracted because screen y grows downwards. The angle starts at a quarter
        // turn, which is (300, 100), straight above the centre, and a growing angle runs
        // anticlockwise on screen.
        motion.pointerDown(1, QPointF(300 + radius * std::cos(a), 300 - radius * std::sin(a)), t, c.mouse);
        for (int step = 0; step < 40; ++step) {
            t += 10;
            a += c.radiansPerSecond * 0.01;
            motion.pointerMove(1, QPointF(300 + radius * std::cos(a), 300 - radius * std::sin(a)), t);
        }
        motion.pointerUp(1, QPointF(300 + radius * std::cos(a), 300 - radius * std::sin(a)), t + 5);
        for (int i = 0; i < 2000 && !settled; ++i) {
            if (auto result = wheel.advance(1.0 / 60); result.settled) {
                settled = result.settled;
            }
        }
        ASSERT_TRUE(settled);
        EXPECT_EQ(settled->planned, c.spins) << c.mouse << " " << c.radiansPerSecond;
        motion.setController(&controller);
    }
}

TEST_F(MotionFixture, NearTheHubTheDragFollowsTheHorizontalMotionAndPullingStretches) {
    motion.pointerDown(0, QPointF(310, 300), 0, true); // inside 12 % of 600
    const double before = controller.snapshot().angle;
    motion.pointerMove(0, QPointF(330, 300), 16);
    // The hub zone has a radius of 12 % of 600, or 72 px. Inside it the horizontal distance
    // divided by that radius is the turn, so 20 px to the right gives about -0.28 rad.
    EXPECT_NEAR(controller.snapshot().angle - before, -20.0 / 72.0, 1e-9);
    motion.pointerUp(0, QPointF(330, 300), 400);

    motion.pointerDown(0, QPointF(300, 150), 1000, true);
    motion.pointerMove(0, QPointF(300, -400), 1016); // far outward
    // The press was 150 px from the centre. Pulling out to 700 px gives the largest stretch
    // target, and pushing in to 10 px gives the negative one below.
    EXPECT_DOUBLE_EQ(motion.stretchTarget(), 0.46);
    motion.pointerMove(0, QPointF(300, 290), 1032); // pushed inward
    EXPECT_DOUBLE_EQ(motion.stretchTarget(), -0.2);
    for (int i = 0; i < 30; ++i) {
        motion.advanceJelly(1.0 / 60, false);
    }
    EXPECT_LT(motion.stretch(), 0);
    // The stretch moves towards its target over time and may swing past it, so the bound is looser
    // than the target of -0.2.
    EXPECT_GE(motion.stretch(), -0.3);
    motion.pointerCancel(0);
    EXPECT_EQ(motion.stretchTarget(), 0);
    motion.advanceJelly(1.0, true); // reduced motion jumps
    EXPECT_EQ(motion.stretch(), 0);
}

// P(X >= x) for chi-square with k degrees of freedom: the regularised upper
// incomplete gamma Q(k/2, x/2).
double chiSquareSurvival(double x, int k) {
    const double a = k / 2.0;
    const double z = x / 2.0;
    // Below a + 1 the power series for the lower gamma converges fast, and the answer is one minus
    // it. Above that the continued fraction gives the upper part directly, without subtracting two
    // nearly equal numbers.
    if (z < a + 1) {
        double sum = 1.0 / a;
        double term = sum;
        for (int n = 1; n < 500; ++n) {
            term *= z / (a + n);
            sum += term;
        }
        return 1.0 - sum * std::exp(-z + a * std::log(z) - std::lgamma(a));
    }
    double b = z + 1 - a;
    double c = 1e300;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < 500; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        d = std::abs(d) < 1e-300 ? 1e-300 : 1 / d;
        c = b + an / c;
        c = std::abs(c) < 1e-300 ? 1e-300 : c;
        h *= d * c;
    }
    return std::exp(-z + a * std::log(z) - std::lgamma(a)) * h;
}

TEST(Wheel3dSpins, PlannedSpinsRestOnTheDrawnSliceAndWinnersAreUniform) {
    // Checks the helper against known 5 % points before relying on it. Both values take the
    // continued fraction branch: 14.07 / 2 is 7.035, above 3.5 + 1.
    EXPECT_NEAR(chiSquareSurvival(14.07, 7), 0.05, 0.001);
    EXPECT_NEAR(chiSquareSurvival(44.99, 31), 0.05, 0.002);
    for (const int slices : {8, 32}) {
        // Each slice expects 150 wins, so there are 1,200 spins for 8 slices and 4,800 for 32.
        const int spins = slices * 150;
        // The screen draws winners this way: a plain generator seeded once.
        PlainAdventureRandom random(20261219u + static_cast<quint32>(slices));
        Wheel3dController wheel(slices, [](std::function<void()>) {});
        std::vector<int> wins(static_cast<std::size_t>(slices), 0);
        int mismatches = 0;
        for (int spin = 0; spin < spins; ++spin) {
            // Every third spin an undecided flick first moves the wheel somewhere else.
            if (spin % 3 == 0) {
                wheel.beginDrag();
                wheel.endDrag(std::nullopt, 3.0 + random.nextInt(200) / 10.0);
                // Lets the undecided spin run out and ignores where it stops, so only planned
                // spins are counted.
                for (int i = 0; i < 4000 && wheel.isMoving(); ++i) {
                    wheel.advance(1.0 / 60);
                }
            }
            const int drawn = random.nextInt(slices);
            const Wheel3dOutcome outcome{drawn, std::nullopt, std::nullopt};
            if (spin % 2 == 0) {
                wheel.flick(outcome);
            } else {
                wheel.beginDrag();
                wheel.dragByRadians(0.3, 0.02);
                // Odd spins alternate direction: spin 1 is released backwards, spin 3 forwards,
                // spin 5 backwards again.
                wheel.endDrag(outcome, (spin % 4 == 1 ? -1 : 1) * (1.0 + random.nextInt(250) / 10.0));
            }
            std::optional<Wheel3dSettleEvent> settled;
            for (int i = 0; i < 4000 && !settled; ++i) {
                settled = wheel.advance(1.0 / 60).settled;
            }
            ASSERT_TRUE(settled);
            ASSERT_TRUE(settled->planned);
            // The resting wheel and the settle event must both name the drawn slice. Counting the
            // misses instead of stopping at the first shows how many spins were wrong.
            if (wheel.selectedIndex() != drawn || settled->outcome.sliceIndex != drawn) {
                ++mismatches;
            }
            ++wins[static_cast<std::size_t>(settled->outcome.sliceIndex)];
        }
        EXPECT_EQ(mismatches, 0) << slices;
        const double expected = static_cast<double>(spins) / slices;
        double chi = 0;
        for (int count : wins) {
            // A slice that wins 160 times instead of 150 adds 100 / 150, about 0.67.
            chi += (count - expected) * (count - expected) / expected;
        }
        // One degree of freedom fewer than slices, because the wins must add up to the number of
        // spins.
        const double p = chiSquareSurvival(chi, slices - 1);
        std::printf("[wheel] %d slices, %d planned spins: chi-square %.2f, p = %.3f\n", slices,
                    spins, chi, p);
        EXPECT_GT(p, 0.001) << slices;
    }
}

} // namespace
} // namespace velmora
