/*
 * Feeds hand-made pointer events into DiceTossTracker and checks the throw that comes out. A press
 * opens a hold, moves add samples with explicit timestamps, and the release returns a
 * GestureStrength, or nothing when no hold is open. Distances are read relative to the arena size,
 * so most tests start from the same 800 by 500 arena. The remaining tests cover the static helpers
 * that classify a stroke and describe its badge and guide.
 */
#include "app/dice/dice_roll_3d_response.h"
#include "app/dice/dice_toss_tracker.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

DiceTossTracker arena() {
    DiceTossTracker tracker;
    tracker.setArenaSize(QSizeF(800, 500));
    return tracker;
}

// A straight stroke from `from` by `offset`, in `steps` moves `stepMs` apart.
std::optional<GestureStrength> stroke(DiceTossTracker& tracker, QPointF from, QPointF offset, int steps,
                                      int stepMs) {
    // Time starts at 0 for each stroke, so a tracker should come in without an open hold.
    EXPECT_EQ(tracker.down(1, from, microseconds(0)), DiceTossTracker::Down::tracked);
    for (int i = 1; i <= steps; ++i) {
        // The last move, i == steps, lands exactly on from + offset.
        tracker.move(1, from + offset * (double(i) / steps), milliseconds(i * stepMs));
    }
    // The release repeats the final position one millisecond later, which keeps the timestamps
    // increasing without adding distance.
    return tracker.up(1, from + offset, milliseconds(steps * stepMs + 1));
}

TEST(DiceTossTrackerTest, APressThatNeverMovedThrowsWithTheButtonStroke) {
    DiceTossTracker tracker = arena();
    // The offset is about 9.9 long and still counts as a press, while the nudge of 11 in the next
    // test counts as a move.
    const auto thrown = stroke(tracker, {400, 250}, {7, -7}, 3, 30);
    ASSERT_TRUE(thrown);
    EXPECT_EQ(*thrown, DiceTossTracker::kButtonStroke);
    EXPECT_DOUBLE_EQ(thrown->normalized, 0.28);
    EXPECT_FALSE(tracker.holding());
    EXPECT_DOUBLE_EQ(tracker.energy(), DiceTossTracker::kRestEnergy);
}

TEST(DiceTossTrackerTest, AMovedHoldThrowsWithItsReading) {
    DiceTossTracker slow = arena();
    const auto nudge = stroke(slow, {400, 250}, {0, -11}, 4, 120);
    ASSERT_TRUE(nudge);
    EXPECT_EQ(nudge->kind, GestureKind::drag);
    EXPECT_NE(*nudge, DiceTossTracker::kButtonStroke);
    EXPECT_GE(nudge->normalized, 0.18);
    // Screen y grows downward, so an upward stroke points to -1.
    EXPECT_NEAR(nudge->direction.y(), -1.0, 1e-9);

    DiceTossTracker fast = arena();
    // About 424 units in 72 ms, enough for a hard flick; the equal x and y parts give sqrt(0.5)
    // each.
    const auto flick = stroke(fast, {400, 400}, {300, -300}, 6, 12);
    ASSERT_TRUE(flick);
    EXPECT_EQ(flick->kind, GestureKind::flick);
    EXPECT_GE(flick->rawRate, DiceTossTracker::kFlickRate);
    EXPECT_EQ(flick->tier, GestureTier::hard);
    EXPECT_GT(flick->normalized, nudge->normalized);
    EXPECT_NEAR(flick->direction.x(), std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(flick->direction.y(), -std::sqrt(0.5), 1e-6);
}

TEST(DiceTossTrackerTest, TierAndKindBoundaries) {
    struct Case {
        double energy;
        double rate;
        GestureTier tier;
        GestureKind kind;
    };
    // Tier depends on energy and kind on rate, independently. The lower bounds are inclusive: 0.38
    // is medium, 0.68 is hard, and a rate of 0.72 is a flick.
    const Case cases[] = {{0.37, 0.1, GestureTier::soft, GestureKind::drag},
                          {0.38, 0.71, GestureTier::medium, GestureKind::drag},
                          {0.67, 0.72, GestureTier::medium, GestureKind::flick},
                          {0.68, 2.0, GestureTier::hard, GestureKind::flick}};
    for (const Case& c : cases) {
        const GestureStrength s = DiceTossTracker::strokeFrom({QPointF(0, -1), c.energy, c.rate}, {0, 0}, {20, 0});
        EXPECT_EQ(s.tier, c.tier) << c.energy;
        EXPECT_EQ(s.kind, c.kind) << c.rate;
        EXPECT_DOUBLE_EQ(s.normalized, c.energy);
        // The reading carries (0, -1), but the two points run along +x, and the direction follows
        // the points.
        EXPECT_EQ(s.direction, QPointF(1, 0));
    }
}

TEST(DiceTossTrackerTest, ASecondPointerCancelsTheHoldAndNeitherThrows) {
    DiceTossTracker tracker = arena();
    ASSERT_EQ(tracker.down(1, {100, 100}, microseconds(0)), DiceTossTracker::Down::tracked);
    EXPECT_EQ(tracker.down(2, {300, 100}, milliseconds(20)), DiceTossTracker::Down::cancelledHold);
    EXPECT_FALSE(tracker.holding());
    // The second press ended the first hold without opening one of its own, so neither release has
    // anything to throw.
    EXPECT_FALSE(tracker.up(2, {300, 300}, milliseconds(40)));
    EXPECT_FALSE(tracker.up(1, {100, 300}, milliseconds(50)));
    EXPECT_FALSE(tracker.move(1, {100, 300}, milliseconds(60)));
}

TEST(DiceTossTrackerTest, KeepsTheFirstSampleAndAtMost32) {
    DiceTossTracker tracker = arena();
    tracker.down(1, {10, 10}, microseconds(0));
    for (int i = 1; i <= 100; ++i) {
        tracker.move(1, {10.0 + i, 10}, milliseconds(i));
    }
    // The press and 100 moves make 101 samples. Trimming must spare both the press at x = 10 and
    // the newest move at x = 110, so it is samples in between that go.
    EXPECT_EQ(tracker.samples().size(), DiceTossTracker::kMaxSamples);
    EXPECT_EQ(tracker.samples().first().position, QPointF(10, 10));
    EXPECT_EQ(tracker.samples().last().position, QPointF(110, 10));
    EXPECT_TRUE(tracker.moved());
}

TEST(DiceTossTrackerTest, NormalisesAgainstTheArena) {
    DiceTossTracker tracker = arena();
    EXPECT_EQ(tracker.normalised({0, 0}), QPointF(-1, -1));
    // Each axis maps to -1..1 around the centre: 375 / 500 * 2 - 1 = 0.5.
    EXPECT_EQ(tracker.normalised({400, 375}), QPointF(0, 0.5));
    DiceTossTracker unlaid;
    EXPECT_EQ(unlaid.normalised({400, 375}), QPointF(0, 0));
    // Without an arena the reading assumes 500 x 500: a slow 125 drag is a
    // quarter of the side, and the drag says more than the rate.
    unlaid.down(1, {0, 0}, microseconds(0));
    unlaid.move(1, {0, 125}, std::chrono::seconds(5));
    EXPECT_DOUBLE_EQ(unlaid.energy(), DiceRoll3dResponse::energyFromToss(0.0, 0.25));
    // Being below 1.0 shows that the equality above was not reached merely by both sides hitting
    // full power.
    EXPECT_LT(unlaid.energy(), 1.0);
}

TEST(DiceTossTrackerTest, BadgeAndGuide) {
    EXPECT_EQ(DiceTossTracker::badgeText(0.18), QStringLiteral("POWER 18% \u2014 RELEASE TO TOSS"));
    EXPECT_EQ(DiceTossTracker::badgeText(0.46), QStringLiteral("POWER 46% \u2014 RELEASE TO TOSS"));
    EXPECT_EQ(DiceTossTracker::badgeText(0.82), QStringLiteral("MAX POWER \u2014 LET IT RIP!"));
    // The drag is only about 4.2 long, too short for an arrow, so just the ring is shown.
    const auto near = DiceTossTracker::guide({100, 100}, {103, 103}, 0.5);
    EXPECT_TRUE(near.ringOnly);
    EXPECT_DOUBLE_EQ(near.ringRadius, 22);
    // Pulled 100 straight up. The line ends 14 short of the pointer, past the head's base at y =
    // 26, so line and head overlap. The base spans 9 to either side of x = 100.
    const auto arrow = DiceTossTracker::guide({100, 100}, {100, 0}, 1.0);
    EXPECT_FALSE(arrow.ringOnly);
    EXPECT_EQ(arrow.lineEnd, QPointF(100, 14));
    EXPECT_DOUBLE_EQ(arrow.lineWidth, 9);
    EXPECT_EQ(arrow.baseA, QPointF(109, 26));
    EXPECT_EQ(arrow.baseB, QPointF(91, 26));
}

} // namespace
} // namespace velmora
