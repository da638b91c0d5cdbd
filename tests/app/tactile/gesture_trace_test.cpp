/*
 * Checks how a recorded stroke becomes a strength: a rate, a normalized value, a tier, a kind and
 * a direction. The rate is the distance between first and last sample, divided by a reference
 * length and by the elapsed time. A smoothstep turns it into 0 to 1, and thresholds on that value
 * pick the tier. resolve() measures the whole trace and resolveTail() the samples in a window
 * before the last one, falling back to the whole trace when too few are inside. Traces that cannot
 * be measured give the fixed tap.
 */
#include "app/tactile/gesture_trace.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace std::chrono_literals;

// The default extent of 88 is small enough that the shorter side, 400, stays the reference length.
GestureTrace trace(QList<GestureSample> samples, QSizeF surface = {400, 800},
                   double extent = 0.22 * 400) {
    return GestureTrace(GestureKind::flick, surface, extent, std::move(samples));
}

// The fields are checked one by one as well, so a change to the tapStrength constant itself is
// noticed.
void expectTap(const GestureStrength& strength) {
    EXPECT_EQ(strength, tapStrength);
    EXPECT_EQ(strength.kind, GestureKind::tap);
    EXPECT_EQ(strength.tier, GestureTier::tap);
    EXPECT_DOUBLE_EQ(strength.normalized, 0.08);
    EXPECT_EQ(strength.direction, QPointF(0, -1));
}

TEST(GestureTrace, TooFewSamplesResolveToTheTap) {
    expectTap(trace({}).resolve());
    expectTap(trace({{QPointF(10, 10), 0us}}).resolve());
    expectTap(trace({{QPointF(10, 10), 0us}}).resolveTail(90ms));
}

TEST(GestureTrace, SimultaneousSamplesAreMeasuredOverTheShortestDuration) {
    const GestureStrength strength =
        trace({{QPointF(0, 300), 5000us}, {QPointF(0, 100), 5000us}}).resolve();
    // 200 px over 400 is 0.5, and a rate of 120 means the time was taken as 1/240 s instead of
    // zero.
    EXPECT_DOUBLE_EQ(strength.rawRate, 120.0);
    EXPECT_DOUBLE_EQ(strength.normalized, 1.0);
    EXPECT_EQ(strength.tier, GestureTier::hard);
    EXPECT_EQ(strength.kind, GestureKind::flick);
    EXPECT_EQ(strength.direction, QPointF(0, -1));
}

TEST(GestureTrace, ASlowStrokeStaysATapTierFlick) {
    // 40 px in 0.2 s over a 400 px shorter side.
    const GestureStrength strength =
        GestureTrace(GestureKind::drag, {400, 900}, 10,
                     {{QPointF(50, 50), 0us}, {QPointF(90, 50), 200000us}})
            .resolve();
    EXPECT_DOUBLE_EQ(strength.rawRate, 0.5);
    // The smoothstep runs from a rate of 0.12 to 2.40: t = (0.5 - 0.12) / 2.28 = 0.1667, and 3t² -
    // 2t³ = 0.0741. The kind is flick although the trace was made as a drag; tap here is the tier
    // alone.
    EXPECT_NEAR(strength.normalized, 0.0741, 1e-4);
    EXPECT_EQ(strength.tier, GestureTier::tap);
    EXPECT_EQ(strength.kind, GestureKind::flick);
    EXPECT_EQ(strength.direction, QPointF(1, 0));
}

// Each threshold belongs to the tier above it: 0.16 is already soft, 0.42 medium and 0.74 hard.
TEST(GestureTrace, TiersAndTheirBoundaries) {
    struct Case {
        double normalized;
        GestureTier tier;
    };
    const Case cases[] = {
        {0.0, GestureTier::tap},     {0.1599, GestureTier::tap},  {0.16, GestureTier::soft},
        {0.4199, GestureTier::soft}, {0.42, GestureTier::medium}, {0.7399, GestureTier::medium},
        {0.74, GestureTier::hard},   {1.0, GestureTier::hard},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GestureTrace::tierFor(c.normalized), c.tier) << c.normalized;
    }
}

TEST(GestureTrace, RatesMapThroughTheSmoothstep) {
    struct Case {
        double pixelsPerSecond; // over a 400 px shorter side
        double normalized;
        GestureTier tier;
    };
    const Case cases[] = {
        {0.12 * 400, 0.0, GestureTier::tap},     {0.60 * 400, 0.1143, GestureTier::tap},
        {0.72 * 400, 0.1713, GestureTier::soft}, {1.20 * 400, 0.4606, GestureTier::medium},
        {1.70 * 400, 0.7751, GestureTier::hard}, {2.40 * 400, 1.0, GestureTier::hard},
        {9.00 * 400, 1.0, GestureTier::hard},
    };
    for (const Case& c : cases) {
        // The stroke lasts one second, so its length in pixels equals its speed. Rates at or below
        // 0.12 give 0 and those from 2.40 up give 1.
        const GestureStrength s =
            trace({{QPointF(200, 600), 0us}, {QPointF(200, 600 - c.pixelsPerSecond), 1000000us}})
                .resolve();
        EXPECT_NEAR(s.normalized, c.normalized, 1e-4) << c.pixelsPerSecond;
        EXPECT_EQ(s.tier, c.tier) << c.pixelsPerSecond;
    }
}

TEST(GestureTrace, OnlyTheEndsOfTheStrokeCount) {
    const GestureStrength straight =
        trace({{QPointF(0, 400), 0us}, {QPointF(0, 200), 250000us}}).resolve();
    const GestureStrength wandering =
        trace({{QPointF(0, 400), 0us}, {QPointF(300, 900), 100000us}, {QPointF(0, 200), 250000us}})
            .resolve();
    EXPECT_EQ(straight, wandering);
}

// The ends lie 0.0005 px apart, too little to give a direction, so the tap's upward one is used.
// The detour to x = 80 adds nothing.
TEST(GestureTrace, StrokesEndingWhereTheyBeganPointUp) {
    const GestureStrength strength =
        trace({{QPointF(5, 5), 0us}, {QPointF(80, 5), 50000us}, {QPointF(5.0005, 5), 100000us}})
            .resolve();
    EXPECT_EQ(strength.direction, QPointF(0, -1));
    EXPECT_EQ(strength.tier, GestureTier::tap);
}

TEST(GestureTrace, DownwardStrokesKeepAPositiveY) {
    const GestureStrength strength =
        trace({{QPointF(0, 0), 0us}, {QPointF(0, 300), 100000us}}).resolve();
    EXPECT_GT(strength.direction.y(), 0.0);
    EXPECT_EQ(strength.tier, GestureTier::hard);
}

// The reference length is the larger of the shorter side and twice the extent, here max(400, 600).
TEST(GestureTrace, ALargeReferenceExtentSetsTheScale) {
    // Shorter side 400, extent 300: the stroke is measured against 600 px.
    const GestureStrength strength =
        trace({{QPointF(0, 0), 0us}, {QPointF(600, 0), 1000000us}}, {400, 800}, 300).resolve();
    EXPECT_DOUBLE_EQ(strength.rawRate, 1.0);
}

// With a zero side and a zero extent there is no length to divide by.
TEST(GestureTrace, ASurfaceWithNoSizeResolvesToTheTap) {
    expectTap(trace({{QPointF(0, 0), 0us}, {QPointF(0, 50), 10000us}}, {0, 0}, 0).resolve());
    expectTap(
        trace({{QPointF(0, 0), 0us}, {QPointF(0, 50), 10000us}}, {0, 300}, 0).resolveTail(90ms));
}

TEST(GestureTrace, TheTailWindowIncludesItsCutOff) {
    const QList<GestureSample> samples{
        {QPointF(0, 700), 0us}, {QPointF(0, 600), 910000us}, {QPointF(0, 500), 1000000us}};
    // Exactly 90 ms before the last sample: the sample at 910 ms is inside.
    const GestureStrength inclusive = trace(samples).resolveTail(90ms);
    EXPECT_NEAR(inclusive.rawRate, 100.0 / 400.0 / 0.09, 1e-9);
    // One microsecond shorter leaves a single sample: the whole trace is used.
    const GestureStrength fallback = trace(samples).resolveTail(89999us);
    EXPECT_EQ(fallback, trace(samples).resolve());
    EXPECT_NEAR(fallback.rawRate, 200.0 / 400.0 / 1.0, 1e-9);
}

TEST(GestureTrace, TheTailOfASlowDragIsTheFlickAtItsEnd) {
    QList<GestureSample> samples;
    for (int i = 0; i <= 20; ++i) {
        // A 2 s drag of 100 px ...
        samples.append({QPointF(200, 700 - 5 * i), std::chrono::microseconds(i * 100000)});
    }
    // ... then 240 px upward in 60 ms.
    samples.append({QPointF(200, 520), 2030000us});
    samples.append({QPointF(200, 360), 2060000us});
    const GestureTrace stroke = trace(samples);
    // The whole stroke is 340 px in 2.06 s, a rate of about 0.41. The tail starts at 1.97 s, so
    // its first sample is the one at 2.0 s and y = 600, and 600 - 360 = 240 px.
    EXPECT_EQ(stroke.resolve().tier, GestureTier::tap);
    const GestureStrength tail = stroke.resolveTail(90ms);
    EXPECT_NEAR(tail.rawRate, 240.0 / 400.0 / 0.06, 1e-9);
    EXPECT_EQ(tail.tier, GestureTier::hard);
    EXPECT_EQ(tail.kind, GestureKind::flick);
}

} // namespace
} // namespace velmora
