/*
 * Checks the wheel's motion model against geometry and motion formulas worked out separately in
 * the helpers at the top. A typical test places the wheel, launches it with a flick or a drag
 * release, and steps it until it settles while collecting detents and snapshots. The end angle,
 * the order of slices passed and the time taken are then compared with the formulas. Later tests
 * cover frame handling, dragging, reduced motion, coming to rest, refused calls and outcome
 * equality. Angles are in radians and keep counting past a full turn, so targets include whole
 * turns.
 */
#include "app/platform/errors.h"
#include "app/wheel/wheel3d_physics.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace velmora {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
// The model's fixed step. Used as the frame time, it makes one frame equal one step, so frame
// counts turn into seconds by multiplying with it.
constexpr double kStep = 1.0 / 120.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The slice geometry worked out here on its own: pointer and slice 0 both at
// the top, so slice i's centre sits at -i·s and cells grow as the angle falls.
double span(int n) {
    return kTwoPi / n;
}
std::int64_t cellAt(double angle, int n) {
    // Cells count without wrapping, so full turns stay distinct. With 4 slices, angle π/2 gives
    // (π/4 - π/2) / (π/2) = -0.5, which floors to cell -1. An angle exactly on π/4 gives 0 and
    // stays in cell 0.
    return static_cast<std::int64_t>(std::floor((span(n) / 2 - angle) / span(n)));
}
int sliceOfCell(std::int64_t cell, int n) {
    // The remainder keeps the sign of the cell in C++, so n is added before the second remainder.
    // Cell -1 of 4 becomes -1, then 3, and is slice 3.
    return static_cast<int>(((cell % n) + n) % n);
}
double centerOf(int slice, int n) {
    return -slice * span(n);
}

double nearestCenter(int slice, int n, double angle) {
    const double c = centerOf(slice, n);
    // Shifts the centre by the nearest whole number of turns. For slice 3 of 4 near 2.0, c is
    // -4.712 and 6.712 / 2π = 1.07 rounds to 1, giving 1.571.
    return c + std::round((angle - c) / kTwoPi) * kTwoPi;
}

// First centre of `slice` at or beyond `from` in `direction`, then whole turns.
double plannedTarget(int slice, int n, double from, int direction, int extraTurns) {
    // For slice 1 of 4 from angle 0, c is -π/2 and the quotient is 0.25. Going forward it rounds
    // up to 1 and gives 3π/2; going backward it rounds down to 0 and gives -π/2. A start already
    // on the centre adds no distance of its own.
    const double c = centerOf(slice, n);
    if (direction > 0) {
        return c + std::ceil((from - c) / kTwoPi) * kTwoPi + extraTurns * kTwoPi;
    }
    return c + std::floor((from - c) / kTwoPi) * kTwoPi - extraTurns * kTwoPi;
}

// Slices entered while the rotor turns from `from` to `to`, in order.
std::vector<int> detentsBetween(double from, double to, int n) {
    std::vector<int> slices;
    const std::int64_t a = cellAt(from, n);
    const std::int64_t b = cellAt(to, n);
    // Walks one cell at a time, so a slice appears again on each turn. The starting cell is left
    // out, and the list is empty when both angles share a cell.
    for (std::int64_t c = a; c != b;) {
        c += b > a ? 1 : -1;
        slices.push_back(sliceOfCell(c, n));
    }
    return slices;
}

std::vector<int> slicesOf(const std::vector<Wheel3dDetentEvent>& detents) {
    std::vector<int> slices;
    for (const auto& d : detents) {
        slices.push_back(d.sliceIndex);
    }
    return slices;
}

struct SpinRun {
    std::vector<Wheel3dDetentEvent> detents;
    std::optional<Wheel3dSettleEvent> settled;
    // Holds the launch snapshot first and then one per frame, so index i is the state after i
    // frames.
    std::vector<Wheel3dSnapshot> snapshots;
    int frames = 0;
};

// Collects a spin from its starting result until the wheel settles.
SpinRun runUntilSettled(Wheel3dPhysics& wheel, const Wheel3dAdvanceResult& first,
                        double frameDelta = kStep, int maxFrames = 100000) {
    SpinRun run;
    // The launch itself can already carry detents or even a settle event; in the latter case the
    // loop doesn't run and frames stays 0.
    run.detents = first.detents;
    run.settled = first.settled;
    run.snapshots.push_back(first.snapshot);
    // The cap stops a wheel that never settles from hanging the test. The settled field is then
    // empty, so callers assert it before reading it.
    while (!run.settled && run.frames < maxFrames) {
        Wheel3dAdvanceResult r = wheel.advance(frameDelta);
        ++run.frames;
        run.detents.insert(run.detents.end(), r.detents.begin(), r.detents.end());
        run.snapshots.push_back(r.snapshot);
        run.settled = r.settled;
    }
    return run;
}

// Leaves the wheel at `angle`, not idle but free to be flicked afresh.
void placeAt(Wheel3dPhysics& wheel, double angle) {
    // Expects a wheel still at 0, because the drag adds to the present angle. Releasing with zero
    // velocity leaves it settling, and no time passes before the caller's flick.
    wheel.beginDrag();
    wheel.dragBy(angle, 10.0);
    wheel.endDrag(0.0);
    ASSERT_EQ(wheel.phase(), Wheel3dMotionPhase::Settling);
    ASSERT_EQ(wheel.angle(), angle);
}

Wheel3dOutcome planned(int slice) {
    return Wheel3dOutcome{slice, QStringLiteral("Option %1").arg(slice),
                          QStringLiteral("wheel-1700000000000000")};
}

template <typename F> void expectArgumentError(F&& call, const std::string& name) {
    try {
        call();
        ADD_FAILURE() << "no error for " << name;
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.name(), name);
    }
}

// --- planned spins ----------------------------------------------------------

struct PlannedCase {
    int sliceCount;
    double startAngle;
    double velocity;
    double energy;
    int slice;
    // Zero velocity counts as forward, so its direction is +1.
    int direction;  // of the launch
    // Kept between 5.4 and 30 rad/s: -1.0 is raised to 5.4 and 45.0 is cut to 30.
    double speed;   // launch speed after clamping and the tap minimum
    // Energy is first limited to 0..1. So 0.625 gives 2.5, rounds to 3 and makes 5 turns, while
    // -0.3 counts as 0 and makes 2.
    int extraTurns; // 2 + round(4 × energy), halves away from zero
};

// GoogleTest finds this function by its name and the argument's namespace, and uses it to describe
// the failing case.
void PrintTo(const PlannedCase& c, std::ostream* os) {
    *os << c.sliceCount << " slices from " << c.startAngle << " at " << c.velocity
        << " rad/s, energy " << c.energy << " onto slice " << c.slice;
}

class PlannedSpin : public ::testing::TestWithParam<PlannedCase> {};

TEST_P(PlannedSpin, StopsExactlyOnThePlannedCentreWithEveryDetent) {
    const PlannedCase c = GetParam();
    Wheel3dPhysics wheel(c.sliceCount);
    // Cases that start at 0 launch from idle; the others launch from a wheel that is settling, so
    // both entry states are covered.
    if (c.startAngle != 0.0) {
        placeAt(wheel, c.startAngle);
    }
    // Worked out before the launch. It is compared loosely with the helper's formula, whose
    // rounding may differ, and exactly with the final angle further down.
    const double planTarget =
        wheel.angleForSliceCenter(c.slice, c.startAngle, c.direction, c.extraTurns);
    EXPECT_NEAR(planTarget,
                plannedTarget(c.slice, c.sliceCount, c.startAngle, c.direction, c.extraTurns),
                1e-9);

    const Wheel3dAdvanceResult launch = wheel.flick(planned(c.slice), c.velocity, c.energy);
    EXPECT_EQ(launch.snapshot.phase, Wheel3dMotionPhase::Coasting);
    EXPECT_DOUBLE_EQ(launch.snapshot.angularVelocity, c.direction * c.speed);

    const SpinRun run = runUntilSettled(wheel, launch);
    ASSERT_TRUE(run.settled);
    EXPECT_TRUE(run.settled->planned);
    EXPECT_EQ(run.settled->outcome, planned(c.slice));
    EXPECT_EQ(run.settled->angle, planTarget);
    EXPECT_EQ(wheel.angle(), planTarget);
    EXPECT_EQ(run.snapshots.back().phase, Wheel3dMotionPhase::Idle);
    EXPECT_EQ(run.snapshots.back().angularVelocity, 0.0);
    EXPECT_EQ(run.snapshots.back().selectedIndex, c.slice);

    // Uniform deceleration over distance d from speed v takes 2d/v.
    const double distance = std::abs(planTarget - c.startAngle);
    // For the first case the distance is 5π = 15.71 rad, so 2 · 15.71 / 5.4 = 5.82 s or about 698
    // steps. One step of slack is allowed because a stop is reported at the end of a step.
    EXPECT_NEAR(run.frames * kStep, 2.0 * distance / c.speed, kStep);

    // The full sequence is compared, so a detent that is missing, doubled or out of order shows up
    // even after several turns.
    EXPECT_EQ(slicesOf(run.detents), detentsBetween(c.startAngle, planTarget, c.sliceCount));
    for (const auto& d : run.detents) {
        EXPECT_GE(d.energy, 0.0);
        EXPECT_LE(d.energy, 1.0);
    }
    // The last snapshot is the idle one and is left out. Writing i + 1 avoids an unsigned
    // subtraction.
    for (std::size_t i = 0; i + 1 < run.snapshots.size(); ++i) {
        EXPECT_EQ(run.snapshots[i].phase, Wheel3dMotionPhase::Coasting);
        // Never past the target on the way.
        EXPECT_LE((run.snapshots[i].angle - planTarget) * c.direction, 0.0);
    }
}

// The case with slice 0 from angle 0 starts on its own target, so its whole path is the six extra
// turns, 12π = 37.7 rad. Other rows cover velocities and energies outside their limits, and starts
// several turns away from 0.
INSTANTIATE_TEST_SUITE_P(SliceCountsVelocitiesEnergies, PlannedSpin,
                         ::testing::Values(PlannedCase{2, 0.0, 5.4, 0.0, 1, +1, 5.4, 2},
                                           PlannedCase{2, 0.3, 0.0, 0.24, 0, +1, 5.4, 3},
                                           PlannedCase{3, -1.0, -1.0, 0.5, 2, -1, 5.4, 4},
                                           PlannedCase{5, 2.0, 12.0, 0.125, 3, +1, 12.0, 3},
                                           PlannedCase{7, 0.2, 7.5, -0.3, 4, +1, 7.5, 2},
                                           PlannedCase{8, -0.4, -18.0, 0.625, 5, -1, 18.0, 5},
                                           PlannedCase{12, 1.1, 30.0, 0.9, 11, +1, 30.0, 6},
                                           PlannedCase{12, 0.0, 45.0, 1.0, 0, +1, 30.0, 6},
                                           PlannedCase{32, 5.0, -100.0, 1.7, 17, -1, 30.0, 6},
                                           PlannedCase{32, -40.0, 9.0, 0.3, 31, +1, 9.0, 3}));

TEST(Wheel3dPhysics, TapStrengthPlannedFlickStartsAtTheMinimumInItsDirection) {
    // Negative zero must count as forward. 5.39 is just under the minimum and is raised, while 5.5
    // passes through unchanged.
    for (const auto& [velocity, expected] : std::vector<std::pair<double, double>>{
             {0.0, 5.4}, {-0.0, 5.4}, {1.0, 5.4}, {-1.0, -5.4}, {5.39, 5.4}, {5.5, 5.5}}) {
        Wheel3dPhysics wheel(6);
        EXPECT_EQ(wheel.flick(planned(2), velocity, 0.2).snapshot.angularVelocity, expected)
            << velocity;
    }
}

TEST(Wheel3dPhysics, DragEnergyCarriesIntoTheReleasedSpin) {
    Wheel3dPhysics wheel(10);
    wheel.beginDrag();
    // Sixty samples at 20 rad/s last 0.5 s, about eleven smoothing times of 0.045 s, so the
    // smoothed velocity has practically caught up.
    for (int i = 0; i < 60; ++i) {
        wheel.dragBy(20.0 * kStep, kStep);
    }
    const double start = wheel.angle();
    const double dragEnergy = wheel.snapshot().energy;
    EXPECT_GT(dragEnergy, 0.9);
    const double velocity = wheel.snapshot().angularVelocity;
    EXPECT_GT(velocity, 19.0);

    // No velocity given: the smoothed drag velocity and the drag's energy.
    const Wheel3dAdvanceResult launch = wheel.endDrag(std::nullopt, planned(4));
    EXPECT_EQ(launch.snapshot.angularVelocity, velocity);
    EXPECT_EQ(launch.snapshot.energy, dragEnergy);
    const SpinRun run = runUntilSettled(wheel, launch);
    ASSERT_TRUE(run.settled);
    // Energy above 0.9 makes 4 × energy exceed 3.6, which rounds to 4, so the spin makes 2 + 4 = 6
    // extra turns from the angle at release.
    EXPECT_EQ(run.settled->angle, wheel.angleForSliceCenter(4, start, +1, 6));
}

TEST(Wheel3dPhysics, PlannedFlickAlreadyOnItsTargetSettlesAtOnce) {
    Wheel3dPhysics wheel(6);
    // Reduced motion removes the extra turns. Without it, energy 0.5 would add four turns and the
    // wheel would have a long way to go.
    wheel.setReducedMotion(true);
    const Wheel3dAdvanceResult result = wheel.flick(planned(0), 3.0, 0.5);
    // The settle event comes back from flick() itself, so a caller that reads events only from
    // advance() would miss this stop.
    ASSERT_TRUE(result.settled);
    EXPECT_TRUE(result.settled->planned);
    EXPECT_EQ(result.settled->outcome, planned(0));
    EXPECT_EQ(result.settled->angle, 0.0);
    EXPECT_EQ(result.snapshot.phase, Wheel3dMotionPhase::Idle);
    EXPECT_TRUE(result.detents.empty());
}

// --- undecided stops --------------------------------------------------------

struct GlideCase {
    int sliceCount;
    double startAngle;
    double velocity;
    bool reducedMotion;
    int slice;
    // 0.24 s is 28.8 steps and takes 29; 0.08 s is 9.6 steps and takes 10.
    int steps; // 0.24 s (0.08 s reduced) in 1/120 s steps, rounded up
};

void PrintTo(const GlideCase& c, std::ostream* os) {
    *os << c.sliceCount << " slices from " << c.startAngle << " at " << c.velocity << " rad/s"
        << (c.reducedMotion ? ", reduced motion" : "");
}

class Glide : public ::testing::TestWithParam<GlideCase> {};

TEST_P(Glide, SlowReleaseGlidesOntoTheNearestCentreUndecided) {
    const GlideCase c = GetParam();
    Wheel3dPhysics wheel(c.sliceCount);
    wheel.setReducedMotion(c.reducedMotion);
    placeAt(wheel, c.startAngle);
    const Wheel3dAdvanceResult release = wheel.flick(std::nullopt, c.velocity, 0.5);
    // Speeds up to 0.08 rad/s skip coasting entirely, and the 0.08 cases sit right on that limit.
    EXPECT_EQ(release.snapshot.phase, Wheel3dMotionPhase::Settling);

    const SpinRun run = runUntilSettled(wheel, release);
    ASSERT_TRUE(run.settled);
    EXPECT_EQ(run.frames, c.steps);
    EXPECT_FALSE(run.settled->planned);
    // Without a plan the model fills in the slice alone; label and id stay absent rather than
    // becoming empty strings.
    EXPECT_EQ(run.settled->outcome, (Wheel3dOutcome{c.slice, std::nullopt, std::nullopt}));
    EXPECT_NEAR(run.settled->angle, nearestCenter(c.slice, c.sliceCount, c.startAngle), 1e-12);
    EXPECT_LE(std::abs(run.settled->angle - c.startAngle), span(c.sliceCount) / 2);
    // The nearest centre belongs to the slice already under the pointer, so the glide can't cross
    // a boundary.
    EXPECT_TRUE(run.detents.empty());
    EXPECT_EQ(run.snapshots.back().phase, Wheel3dMotionPhase::Idle);
}

INSTANTIATE_TEST_SUITE_P(Cases, Glide,
                         ::testing::Values(GlideCase{6, 0.3, 0.05, false, 0, 29},
                                           GlideCase{6, -0.3, -0.08, false, 0, 29},
                                           GlideCase{4, 2.0, 0.0, true, 3, 10},
                                           GlideCase{5, 7.0, 0.08, false, 4, 29},
                                           GlideCase{9, -13.0, 0.0, false, 1, 29}));

TEST(Wheel3dPhysics, SlowGlideBoundaryIsInclusive) {
    Wheel3dPhysics wheel(6);
    // Just above the limit. Together with the glide cases at exactly 0.08, this pins down which
    // side the limit belongs to.
    EXPECT_EQ(wheel.flick(std::nullopt, 0.0801, 0.0).snapshot.phase, Wheel3dMotionPhase::Coasting);
}

TEST(Wheel3dPhysics, FreeSpinCoastsOutThenGlidesOntoTheSliceItStoppedOn) {
    const int n = 8;
    const double start = 0.1;
    const double v = 10.0;
    Wheel3dPhysics wheel(n);
    placeAt(wheel, start);
    const SpinRun run = runUntilSettled(wheel, wheel.flick(std::nullopt, v, 0.4));
    ASSERT_TRUE(run.settled);
    EXPECT_FALSE(run.settled->planned);

    // Where the coast ended: v²/(2·4.2) further on, after v/4.2 seconds.
    const double stopAngle = start + v * v / (2.0 * 4.2);
    std::size_t firstGlide = 0;
    // Entry 0 is the launch, so the index found here is also the number of coasting steps: 10 /
    // 4.2 = 2.38 s, about 286 steps.
    while (run.snapshots[firstGlide].phase == Wheel3dMotionPhase::Coasting) {
        ++firstGlide;
    }
    EXPECT_NEAR(firstGlide * kStep, v / 4.2, kStep);
    EXPECT_EQ(run.snapshots[firstGlide].phase, Wheel3dMotionPhase::Settling);
    EXPECT_NEAR(run.snapshots[firstGlide].angle, stopAngle, 1e-9);

    const int slice = sliceOfCell(cellAt(stopAngle, n), n);
    EXPECT_EQ(run.settled->outcome.sliceIndex, slice);
    EXPECT_FALSE(run.settled->outcome.label);
    EXPECT_NEAR(run.settled->angle, nearestCenter(slice, n, stopAngle), 1e-12);
    // The glide adds no detents, so walking to the settled angle gives the same list as walking to
    // where the coast ended.
    EXPECT_EQ(slicesOf(run.detents), detentsBetween(start, run.settled->angle, n));
}

// --- stepping ---------------------------------------------------------------

TEST(Wheel3dPhysics, LongFramesAreCappedAndBadFramesIgnored) {
    Wheel3dPhysics capped(12);
    Wheel3dPhysics tenth(12);
    capped.flick(std::nullopt, 10.0, 0.0);
    tenth.flick(std::nullopt, 10.0, 0.0);
    // Half a second must move the wheel exactly as far as 0.1 s does; the rest of the long frame
    // is dropped, not saved for later.
    capped.advance(0.5);
    tenth.advance(0.1);
    EXPECT_EQ(capped.angle(), tenth.angle());
    // Twelve steps cover 1.0 - 0.021 = 0.979 rad. The steps are exact for even slowing, so the
    // closed formula holds to rounding.
    EXPECT_NEAR(capped.angle(), 10.0 * 0.1 - 0.5 * 4.2 * 0.1 * 0.1, 1e-12);

    const Wheel3dSnapshot before = capped.snapshot();
    for (const double bad : {0.0, -0.1, kNaN, kInf, -kInf}) {
        const Wheel3dAdvanceResult r = capped.advance(bad);
        EXPECT_EQ(r.snapshot, before) << bad;
        EXPECT_TRUE(r.detents.empty());
        EXPECT_FALSE(r.settled);
    }
    // Nothing was banked by the bad frames either.
    capped.advance(0.1);
    tenth.advance(0.1);
    EXPECT_EQ(capped.angle(), tenth.angle());
}

TEST(Wheel3dPhysics, ShortFramesBankTimeUntilAStepIsDue) {
    Wheel3dPhysics wheel(12);
    wheel.flick(std::nullopt, 10.0, 0.0);
    wheel.advance(kStep / 2);
    // Half a step is too little to simulate, so the model's angle waits while the visual angle is
    // already carried forward by the saved time.
    EXPECT_EQ(wheel.angle(), 0.0);
    // The factor 2.1 is half the slowing rate of 4.2, and the division by 4 comes from squaring
    // half a step. The result is about 0.0416 rad.
    EXPECT_NEAR(wheel.visualAngle(), 10.0 * kStep / 2 - 2.1 * kStep * kStep / 4, 1e-12);
    wheel.advance(kStep / 2);
    EXPECT_NEAR(wheel.angle(), 10.0 * kStep - 2.1 * kStep * kStep, 1e-12);
}

TEST(Wheel3dPhysics, VisualAngleRunsAheadButNeverPastTheTarget) {
    Wheel3dPhysics wheel(7);
    wheel.flick(planned(3), 14.0, 0.0);
    const double target = wheel.angleForSliceCenter(3, 0.0, +1, 2);
    double previous = wheel.visualAngle();
    std::optional<Wheel3dSettleEvent> settled;
    for (int frame = 0; frame < 10000 && !settled; ++frame) {
        // A frame at 144 Hz is shorter than a step, so some frames complete no step and the visual
        // angle has to fill the gap.
        settled = wheel.advance(1.0 / 144.0).settled;
        const double visual = wheel.visualAngle();
        EXPECT_GE(visual, wheel.angle());
        EXPECT_LE(visual, target);
        // Catches a display that jumps back when saved time is turned into a real step.
        EXPECT_GE(visual, previous);
        previous = visual;
    }
    ASSERT_TRUE(settled);
    EXPECT_EQ(wheel.visualAngle(), target);
}

TEST(Wheel3dPhysics, SeveralDetentsPerStepAtHighSpeedInOrder) {
    Wheel3dPhysics wheel(32);
    wheel.flick(std::nullopt, 30.0, 1.0);
    // The frame holds 12 steps of up to 0.25 rad each. That is wider than a slice of 0.196 rad, so
    // a single step can cross two boundaries.
    const Wheel3dAdvanceResult first = wheel.advance(0.1);
    // 30 rad/s over a tenth of a second passes about 15 boundaries of 0.196 rad.
    EXPECT_GE(first.detents.size(), 14u);
    EXPECT_EQ(slicesOf(first.detents), detentsBetween(0.0, first.snapshot.angle, 32));
}

TEST(Wheel3dPhysics, DragReportsTheSliceEnteredEachWay) {
    Wheel3dPhysics wheel(4); // slice boundaries at ±π/4 + k·π/2
    // The drags go to 2.0, 4.0, -2.0 and -1.9. Going up, 0.785 is crossed first, then 2.356 and
    // 3.927. Coming back, those three are crossed again and then -0.785.
    EXPECT_EQ(slicesOf(wheel.dragBy(2.0, 1.0 / 60).detents), (std::vector<int>{3}));
    EXPECT_EQ(wheel.phase(), Wheel3dMotionPhase::Dragging);
    EXPECT_EQ(slicesOf(wheel.dragBy(2.0, 1.0 / 60).detents), (std::vector<int>{2, 1}));
    EXPECT_EQ(slicesOf(wheel.dragBy(-6.0, 1.0 / 60).detents), (std::vector<int>{2, 3, 0, 1}));
    EXPECT_TRUE(wheel.dragBy(0.1, 1.0 / 60).detents.empty());
}

TEST(Wheel3dPhysics, DraggingCatchesAMovingWheel) {
    Wheel3dPhysics wheel(6);
    wheel.flick(planned(1), 20.0, 1.0);
    wheel.advance(0.05);
    const double caught = wheel.angle();
    // Called without beginDrag(), so dragBy() must take hold of the wheel by itself. A delta of
    // zero leaves no old spin speed or energy behind.
    const Wheel3dAdvanceResult r = wheel.dragBy(0.0, 1.0 / 60);
    EXPECT_EQ(r.snapshot.phase, Wheel3dMotionPhase::Dragging);
    EXPECT_EQ(r.snapshot.angularVelocity, 0.0);
    EXPECT_EQ(r.snapshot.energy, 0.0);
    // Steps no longer turn it, and the planned stop is forgotten.
    for (int i = 0; i < 120; ++i) {
        EXPECT_FALSE(wheel.advance(1.0 / 60).settled);
    }
    EXPECT_EQ(wheel.angle(), caught);
    // A slow release only glides.
    const SpinRun run = runUntilSettled(wheel, wheel.endDrag(0.0));
    ASSERT_TRUE(run.settled);
    EXPECT_FALSE(run.settled->planned);
}

TEST(Wheel3dPhysics, DragVelocityIsSmoothedAndClamped) {
    Wheel3dPhysics wheel(6);
    wheel.beginDrag();
    const Wheel3dSnapshot first = wheel.dragBy(6.0 * kStep, kStep).snapshot;
    // One sample moves the velocity by 1 - exp(-0.185) = 0.169 of the way, from 0 to about 1.01
    // rad/s.
    EXPECT_NEAR(first.angularVelocity, 6.0 * (1.0 - std::exp(-kStep / 0.045)), 1e-12);
    for (int i = 0; i < 59; ++i) {
        wheel.dragBy(6.0 * kStep, kStep);
    }
    EXPECT_NEAR(wheel.snapshot().angularVelocity, 6.0, 1e-3);
    // This sample alone is 600 rad/s, and blending gives roughly 190, which is then cut to 30.
    // Limiting the sample before blending would give only about 13.4.
    wheel.dragBy(10.0, 1.0 / 60);
    EXPECT_EQ(wheel.snapshot().angularVelocity, 30.0);
}

// --- slice geometry ---------------------------------------------------------

TEST(Wheel3dPhysics, SelectedIndexAtSliceBoundaries) {
    struct Case {
        int n;
        double angle;
        int slice;
    };
    // Small enough to mean just past the boundary, yet still large enough to change an angle near
    // π/4 in double precision.
    const double eps = 1e-12;
    for (const Case& c : std::vector<Case>{
             {4, 0.0, 0},
             {4, kPi / 4, 0}, // a boundary belongs to the slice the falling angle enters
             {4, kPi / 4 + eps, 3},
             {4, -kPi / 4, 1},
             {4, -kPi / 4 + eps, 0},
             {4, kPi / 2, 3},
             {4, kPi, 2},
             {4, -kPi / 2, 1},
             {4, kTwoPi * 50 + 0.1, 0},
             {4, -kTwoPi * 50 - kPi / 2, 1},
             {2, kPi / 2, 0},
             {2, kPi / 2 + eps, 1},
             {3, -kTwoPi / 3, 1},
             {32, -kTwoPi / 32 * 31, 31},
             {32, kTwoPi / 64 + eps, 31},
         }) {
        Wheel3dPhysics wheel(c.n);
        EXPECT_EQ(wheel.selectedIndexAt(c.angle), c.slice) << c.n << " @ " << c.angle;
        // Checks the table against the helper geometry as well, so a mistake in either one shows
        // up.
        EXPECT_EQ(wheel.selectedIndexAt(c.angle), sliceOfCell(cellAt(c.angle, c.n), c.n));
    }
    Wheel3dPhysics wheel(4);
    expectArgumentError([&] { wheel.selectedIndexAt(kNaN); }, "angle");
}

TEST(Wheel3dPhysics, AngleForSliceCenterByDirection) {
    struct Case {
        int slice;
        double nearAngle;
        int direction;
        int extraTurns;
        double expected;
    };
    const double s = kTwoPi / 4;
    Wheel3dPhysics wheel(4);
    // For the half-turn rows the quotient is +0.5 from angle 0 and -0.5 from -2π. Rounding away
    // from zero gives +1 and -1 turns, hence π and -3π.
    for (const Case& c : std::vector<Case>{
             {1, 0.0, +1, 0, -s + kTwoPi},
             {1, 0.0, +1, 2, -s + 3 * kTwoPi},
             {1, 0.0, -1, 0, -s},
             {1, 0.0, -1, 1, -s - kTwoPi},
             {1, -s, +1, 0, -s}, // already there: no turn
             {1, -s, -1, 0, -s},
             {1, 0.0, 0, 5, -s},  // nearest; extra turns ignored
             {2, 0.0, 0, 0, kPi}, // exactly half a turn away rounds away from zero
             {2, -kTwoPi, 0, 0, -3 * kPi},
             {3, 100.0, 0, 0, nearestCenter(3, 4, 100.0)},
         }) {
        EXPECT_NEAR(wheel.angleForSliceCenter(c.slice, c.nearAngle, c.direction, c.extraTurns),
                    c.expected, 1e-12)
            << c.slice << " near " << c.nearAngle << " dir " << c.direction;
    }
}

// --- reduced motion ---------------------------------------------------------

TEST(Wheel3dPhysics, ReducedMotionSpinsWithoutExtraTurnsAndWithinEight) {
    Wheel3dPhysics wheel(9);
    wheel.setReducedMotion(true);
    placeAt(wheel, 0.4);
    const Wheel3dAdvanceResult launch = wheel.flick(planned(5), 30.0, 1.0);
    // The upper limit falls from 30 to 8 rad/s in reduced motion.
    EXPECT_EQ(launch.snapshot.angularVelocity, 8.0);
    EXPECT_TRUE(launch.snapshot.reducedMotion);
    const SpinRun run = runUntilSettled(wheel, launch);
    ASSERT_TRUE(run.settled);
    // Zero extra turns even at full energy: from 0.4 the wheel goes to 2.793, the first centre of
    // slice 5 ahead of it.
    EXPECT_EQ(run.settled->angle, wheel.angleForSliceCenter(5, 0.4, +1, 0));
    EXPECT_LT(run.settled->angle - 0.4, kTwoPi);

    Wheel3dPhysics unplanned(9);
    unplanned.setReducedMotion(true);
    EXPECT_EQ(unplanned.flick(std::nullopt, -20.0, 1.0).snapshot.angularVelocity, -8.0);
}

TEST(Wheel3dPhysics, ReducedMotionShrinksTheSpinPresentationToSixPercent) {
    Wheel3dPhysics full(12);
    Wheel3dPhysics reduced(12);
    reduced.setReducedMotion(true);
    // Let the wobble clock run so its terms are not zero.
    full.advance(0.05);
    reduced.advance(0.05);
    // 6 rad/s is below both speed limits, so the two wheels launch alike and differ only in how
    // the motion is shown.
    const Wheel3dSnapshot a = full.flick(std::nullopt, 6.0, 0.7).snapshot;
    const Wheel3dSnapshot b = reduced.flick(std::nullopt, 6.0, 0.7).snapshot;
    // With a tilt of zero the comparison of tiltX below would hold whatever the factor was.
    ASSERT_NE(a.tiltX, 0.0);
    // Scales rest at 1, so it is the distance from 1 that shrinks, not the scale itself.
    EXPECT_NEAR(b.scaleX - 1.0, 0.06 * (a.scaleX - 1.0), 1e-12);
    EXPECT_NEAR(1.0 - b.scaleY, 0.06 * (1.0 - a.scaleY), 1e-12);
    EXPECT_NEAR(b.scaleZ - 1.0, 0.06 * (a.scaleZ - 1.0), 1e-12);
    EXPECT_NEAR(b.lift, 0.06 * a.lift, 1e-12);
    EXPECT_NEAR(b.tiltX, 0.06 * a.tiltX, 1e-12);
    EXPECT_NEAR(b.tiltY, 0.06 * a.tiltY, 1e-12);
}

TEST(Wheel3dPhysics, SwitchingReducedMotionOnDampsMotionInFlightOnce) {
    Wheel3dPhysics wheel(16);
    wheel.flick(std::nullopt, 25.0, 1.0);
    wheel.advance(0.05);
    const double deflection = wheel.snapshot().pointerDeflection;
    // Makes sure there is real motion to damp, far larger than the tolerance used below.
    ASSERT_GT(std::abs(deflection), 1e-3);
    // Stored motion × 0.06, shown × 0.06 again.
    EXPECT_NEAR(wheel.setReducedMotion(true).snapshot.pointerDeflection, deflection * 0.06 * 0.06,
                1e-15);
    // Switching on what is already on must not damp the stored motion again, or a third factor of
    // 0.06 would appear.
    EXPECT_NEAR(wheel.setReducedMotion(true).snapshot.pointerDeflection, deflection * 0.06 * 0.06,
                1e-15);
}

// --- rest -------------------------------------------------------------------

bool anySubnormal(const Wheel3dSnapshot& s) {
    for (const double v :
         {s.angle, s.angularVelocity, s.energy, s.pointerDeflection, s.tiltX, s.tiltY, s.scaleX,
          s.scaleY, s.scaleZ, s.lift, s.pointerShiftX, s.pointerShiftY, s.pointerTwist,
          s.pointerSquash, s.cameraPullback, s.cameraShiftX, s.cameraShiftY, s.glow, s.bounce}) {
        // Motion that decays towards zero without being cut off would pass through subnormal
        // values, which can be slow to compute with. Infinite and NaN values count as failures
        // too.
        if (std::fpclassify(v) == FP_SUBNORMAL || !std::isfinite(v)) {
            return true;
        }
    }
    return false;
}

TEST(Wheel3dPhysics, IdleWheelComesToExactRest) {
    for (const bool reduced : {false, true}) {
        Wheel3dPhysics wheel(12);
        wheel.setReducedMotion(reduced);
        // A lively drag (many detent kicks) thrown into a full-energy planned spin.
        wheel.beginDrag();
        for (int i = 0; i < 30; ++i) {
            // 0.25 rad per step is 30 rad/s, and a slice is 0.524 rad wide, so a boundary is
            // crossed about every second sample.
            wheel.dragBy(0.25, kStep);
        }
        const SpinRun run =
            runUntilSettled(wheel, wheel.endDrag(std::nullopt, planned(7)), 1.0 / 60);
        ASSERT_TRUE(run.settled);
        const double rest = run.settled->angle;

        Wheel3dSnapshot previous = wheel.snapshot();
        int stillFrames = 0;
        int frame = 0;
        // Ends once 120 frames in a row, two seconds, are identical, and gives up after 20 s.
        for (; frame < 60 * 20 && stillFrames < 120; ++frame) {
            const Wheel3dSnapshot now = wheel.advance(1.0 / 60).snapshot;
            ASSERT_FALSE(anySubnormal(now)) << "frame " << frame;
            // Any change at all starts the count again, so slow easing can't pass for rest.
            stillFrames = now == previous ? stillFrames + 1 : 0;
            previous = now;
        }
        ASSERT_EQ(stillFrames, 120) << "still easing after " << frame << " frames";
        // A default snapshot with three fields filled in must match exactly, so each remaining
        // field has to return to its default and not just come close.
        Wheel3dSnapshot atRest;
        atRest.angle = rest;
        atRest.selectedIndex = 7;
        atRest.reducedMotion = reduced;
        EXPECT_EQ(previous, atRest);
    }
}

// --- refusals ---------------------------------------------------------------

TEST(Wheel3dPhysics, RejectedCallsNameTheArgumentAndChangeNothing) {
    Wheel3dPhysics wheel(5);
    wheel.flick(planned(2), 9.0, 0.3);
    wheel.advance(0.05);
    // Taken in the middle of a planned spin, so a refused call that touched the motion or the
    // plan's progress would show in the comparison.
    const Wheel3dSnapshot before = wheel.snapshot();

    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { wheel.flick(std::nullopt, kNaN, 0.5); }, "angularVelocity"},
        {[&] { wheel.flick(planned(1), kInf, 0.5); }, "angularVelocity"},
        {[&] {
             wheel.flick(Wheel3dOutcome{5, {}, {}}, 3.0, 0.5);
         },
         "outcome.sliceIndex"},
        {[&] {
             wheel.flick(Wheel3dOutcome{-1, {}, {}}, 3.0, 0.5);
         },
         "outcome.sliceIndex"},
        {[&] { wheel.endDrag(kNaN); }, "angularVelocity"},
        {[&] { wheel.dragBy(kNaN, 0.1); }, "deltaRadians"},
        {[&] { wheel.dragBy(kInf, 0.1); }, "deltaRadians"},
        {[&] { wheel.dragBy(0.1, 0.0); }, "elapsedSeconds"},
        {[&] { wheel.dragBy(0.1, -0.1); }, "elapsedSeconds"},
        {[&] { wheel.dragBy(0.1, kNaN); }, "elapsedSeconds"},
        {[&] { wheel.dragBy(kNaN, kNaN); }, "deltaRadians"},
        {[&] { wheel.configureSliceCount(1); }, "value"},
        // Checked in order: slice, angle, direction, turns.
        {[&] { wheel.angleForSliceCenter(5, kNaN, 2, -1); }, "sliceIndex"},
        {[&] { wheel.angleForSliceCenter(-1, 0.0, 0, 0); }, "sliceIndex"},
        {[&] { wheel.angleForSliceCenter(0, kInf, 2, -1); }, "nearAngle"},
        {[&] { wheel.angleForSliceCenter(0, 0.0, 2, -1); }, "direction"},
        {[&] { wheel.angleForSliceCenter(0, 0.0, -2, 0); }, "direction"},
        {[&] { wheel.angleForSliceCenter(0, 0.0, 1, -1); }, "extraTurns"},
    };
    // The slice count of 1 is refused by argument although the wheel is spinning, which shows that
    // the value is checked before the state. With two bad arguments, the first one checked is
    // named.
    for (const auto& [call, name] : cases) {
        expectArgumentError(call, name);
        EXPECT_EQ(wheel.snapshot(), before) << name;
    }
    // The upper bound in the message follows the slice count: five slices give 0..4. The return
    // keeps the failure below for the case where nothing is thrown.
    try {
        wheel.flick(Wheel3dOutcome{7, {}, {}}, 3.0, 0.5);
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "must be in the range 0..4");
        return;
    }
    ADD_FAILURE() << "slice 7 of 5 accepted";
}

TEST(Wheel3dPhysics, SliceCountChangesOnlyWhileIdle) {
    Wheel3dPhysics wheel(6);
    EXPECT_THROW(Wheel3dPhysics(1), ArgumentError);
    // The wheel already rests on slice 0, yet an unplanned flick still starts a timed glide, and
    // that counts as active.
    wheel.flick(std::nullopt, 0.0, 0.0); // gliding
    const Wheel3dSnapshot before = wheel.snapshot();
    try {
        wheel.configureSliceCount(7);
        ADD_FAILURE() << "changed while active";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "Cannot change wheel slices while the wheel is active");
    }
    EXPECT_EQ(wheel.snapshot(), before);
    wheel.configureSliceCount(6); // the same count is no change at all
    expectArgumentError([&] { wheel.configureSliceCount(0); }, "value");

    // A frame of zero seconds moves nothing and returns the present state, which serves as the
    // starting result for the helper.
    runUntilSettled(wheel, wheel.advance(0.0));
    wheel.configureSliceCount(3);
    EXPECT_EQ(wheel.sliceCount(), 3);
    // Shows that the geometry follows the new count: -2π/3 is the centre of slice 1 of 3, but
    // would be slice 2 of 6.
    EXPECT_EQ(wheel.selectedIndexAt(-kTwoPi / 3), 1);
    const SpinRun run = runUntilSettled(wheel, wheel.flick(planned(2), 6.0, 0.0));
    ASSERT_TRUE(run.settled);
    EXPECT_EQ(run.settled->outcome.sliceIndex, 2);
}

// --- outcome value ----------------------------------------------------------

TEST(Wheel3dOutcome, EqualityAndHashCoverEveryField) {
    const Wheel3dOutcome base{3, QStringLiteral("Tacos"), QStringLiteral("wheel-1")};
    EXPECT_EQ(base, (Wheel3dOutcome{3, QStringLiteral("Tacos"), QStringLiteral("wheel-1")}));
    // Equal outcomes must hash alike even when their strings are separate objects, or lookups in a
    // hashed container would miss.
    EXPECT_EQ(std::hash<Wheel3dOutcome>{}(base),
              std::hash<Wheel3dOutcome>{}(
                  Wheel3dOutcome{3, QStringLiteral("Tacos"), QStringLiteral("wheel-1")}));
    // Each entry after the first differs from it in a single field, so a comparison that ignored
    // that field would be caught.
    const std::vector<Wheel3dOutcome> variants = {
        base,
        {4, QStringLiteral("Tacos"), QStringLiteral("wheel-1")},
        {3, QStringLiteral("Sushi"), QStringLiteral("wheel-1")},
        {3, QStringLiteral("Tacos"), QStringLiteral("wheel-2")},
        {3, std::nullopt, QStringLiteral("wheel-1")},
        {3, QString(), QStringLiteral("wheel-1")}, // empty is not absent
        {3, QStringLiteral("Tacos"), std::nullopt},
    };
    // A full count means no two variants were taken as equal, the absent and the empty label
    // included. Both the standard and the Qt container are tried.
    std::unordered_set<Wheel3dOutcome> set(variants.begin(), variants.end());
    QSet<Wheel3dOutcome> qset(variants.begin(), variants.end());
    EXPECT_EQ(set.size(), variants.size());
    EXPECT_EQ(qset.size(), static_cast<qsizetype>(variants.size()));
    // Starts at 1 because entry 0 is the base itself.
    for (std::size_t i = 1; i < variants.size(); ++i) {
        EXPECT_NE(variants[0], variants[i]) << i;
    }
}

} // namespace
} // namespace velmora
