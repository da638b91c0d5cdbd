/*
 * Checks the gesture cue from its timing curves to its pixels. A progress value p gives an opacity
 * and a travel along the stroke, cueFrame() turns these into a finger position and an active line
 * or sweep, and GestureCuePainter draws the result. Layout tests cover the other input, the square
 * that the cue gets on a stage. Positions are in a design box of 160 by 160 units with y pointing
 * down, and the painting tests use one pixel per unit so that frame positions can be looked up
 * directly in the image.
 */
#include "app/ui/gesture_cue/cubic_easing.h"
#include "app/ui/gesture_cue/gesture_cue_geometry.h"
#include "app/ui/gesture_cue/gesture_cue_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora::gesture_cue {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The tolerance holds for x and y separately, not for the distance between the points.
void expectPoint(QPointF actual, QPointF expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

TEST(GestureCueTimeline, CurvesFollowTheirPhases) {
    // Reference values from an independent solver of the same Bezier curves.
    struct Case {
        double p;
        double opacity;
        double flick;
        double spin;
    };
    // Read down the columns for the phases. Opacity climbs from 0.18 to 1 by p = 0.1 and has
    // dropped back by 0.78. The flick reaches its end by 0.58 and then returns to 0, which happens
    // mostly while the cue is faint; the spin stays at 1. The rows at -0.5 and 1.5 repeat the
    // values for 0 and 1, so progress outside the range is clamped.
    const Case cases[] = {
        {-0.5, 0.18, 0.0, 0.0},          {0.0, 0.18, 0.0, 0.0},
        {0.05, 0.741407, 0.0, 0.0},      {0.1, 1.0, 0.0, 0.0},
        {0.2, 1.0, 0.524240, 0.032403},  {0.34, 1.0, 0.875094, 0.211958},
        {0.43, 1.0, 0.960245, 0.516875}, {0.48, 1.0, 0.983964, 0.707447},
        {0.58, 1.0, 1.0, 0.914617},      {0.7, 0.933039, 1.0, 0.992917},
        {0.76, 0.246961, 1.0, 1.0},      {0.78, 0.18, 0.988178, 1.0},
        {0.88, 0.18, 0.483125, 1.0},     {1.0, 0.18, 0.0, 1.0},
        {1.5, 0.18, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_NEAR(cueOpacity(c.p), c.opacity, 1e-5);
        EXPECT_NEAR(flickTravel(c.p), c.flick, 1e-5);
        EXPECT_NEAR(spinTravel(c.p), c.spin, 1e-5);
    }
    // NaN fails every ordered comparison, so it can slip through a plain clamp; it has to end at
    // the resting opacity.
    EXPECT_EQ(cueOpacity(std::nan("")), 0.18);
}

TEST(GestureCueTimeline, EasingsAreMonotoneAndPinned) {
    for (const CubicEasing& curve : {kEaseOut, kEaseInOut, kEaseOutCubic, kEaseInOutCubic}) {
        // The ends are compared exactly, since a small error there would show as a jump where one
        // phase meets the next.
        EXPECT_EQ(curve.transform(0.0), 0.0);
        EXPECT_EQ(curve.transform(1.0), 1.0);
        double previous = 0.0;
        for (int i = 1; i <= 100; ++i) {
            const double value = curve.transform(i / 100.0);
            // The slack allows for rounding between neighbouring samples, not for a real step
            // back.
            EXPECT_GE(value, previous - 1e-12);
            previous = value;
        }
    }
    // This curve is not symmetric: it is a little past half way at half time.
    EXPECT_NEAR(kEaseInOutCubic.transform(0.5), 0.516875, 1e-6);
}

TEST(GestureCueLayout, ExtentScalesWithTheStageWithinItsBounds) {
    const QSizeF screen(1920, 1080);
    struct Case {
        QSizeF layout;
        double extent;
    };
    // The factor changes at a short side of 600, so the extent falls from 599 * 0.31 = 185.69 to
    // 600 * 0.2 = 120. For 200 by 300 the product is 62 and the floor lifts it to 96; for 80 by
    // 500 the floor would stick out of the stage, so 80 wins. An infinite width becomes 1920,
    // leaving 500 as the short side: 500 * 0.31 = 155.
    const Case cases[] = {
        {{390, 700}, 120.9},                          // small stage: 0.31 of the short side
        {{1000, 800}, 160.0},                         // large stage: 0.2 of it
        {{600, 600}, 120.0},                          // 600 already counts as large
        {{599, 900}, 185.69},  {{3000, 2000}, 216.0}, // capped
        {{200, 300}, 96.0},                           // floored
        {{80, 500}, 80.0},                            // the floor gives way to a smaller stage
        {{kInf, 500}, 155.0},                         // unbounded width takes the screen's
        {{kInf, kInf}, 216.0}, {{0, 500}, 0.0},       {{-10, 500}, 0.0}, {{std::nan(""), 500}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout.width() << " x " << c.layout.height());
        EXPECT_NEAR(cueExtent(c.layout, screen), c.extent, 1e-9);
    }
    // The screen size that replaces the infinite side may itself be unusable, and then the cue
    // gets no room at all.
    EXPECT_EQ(cueExtent({kInf, 500}, {std::nan(""), 0}), 0.0);
}

TEST(GestureCueLayout, SquareIsPlacedByAlignmentThenOffset) {
    const QSizeF screen(1920, 1080);
    // Alignment runs from -1 to 1 and shares out the free space as (a + 1) / 2. Here 700 - 120.9 =
    // 579.1 units are free vertically, and 0.35 puts 0.675 of them, about 390.9, above the square.
    const QRectF coin = cueSquare({390, 700}, screen, {0.0, 0.35}, {0, 0});
    EXPECT_NEAR(coin.x(), (390 - 120.9) / 2.0, 1e-9);
    EXPECT_NEAR(coin.y(), (700 - 120.9) * 1.35 / 2.0, 1e-9);
    EXPECT_NEAR(coin.width(), 120.9, 1e-9);
    EXPECT_NEAR(coin.height(), 120.9, 1e-9);

    const QRectF corner = cueSquare({1000, 800}, screen, {-1.0, 1.0}, {12, -8});
    // The extent is 160, so 840 by 640 is free. Alignment (-1, 1) gives (0, 640), and the offset
    // is added afterwards in plain units.
    expectPoint(corner.topLeft(), {12, 640 - 8});
    const QRectF wheel = cueSquare({1000, 800}, screen, {0.0, -0.12}, {0, 0});
    expectPoint(wheel.topLeft(), {420, 640 * 0.88 / 2.0});
    // An offset must not turn an empty square into something to paint.
    EXPECT_TRUE(cueSquare({0, 0}, screen, {0, 0}, {5, 5}).isEmpty());
}

TEST(GestureCueLayout, DesignBoxIsScaledAndCentred) {
    // The scale is the shorter side over 160, and what is left on the longer side is split evenly:
    // 320 by 160 keeps scale 1 and moves the origin by (320 - 160) / 2 = 80.
    const DesignPlacement square = designPlacement({120.9, 120.9});
    EXPECT_NEAR(square.scale, 120.9 / 160.0, 1e-12);
    expectPoint(square.origin, {0, 0});
    const DesignPlacement wide = designPlacement({320, 160});
    EXPECT_EQ(wide.scale, 1.0);
    expectPoint(wide.origin, {80, 0});
    EXPECT_EQ(designPlacement({0, 160}).scale, 0.0);
}

TEST(GestureCuePath, FlickFingerTravelsUpTheGuide) {
    // The guide runs from y = 103 up to y = 42, so the finger stands at 103 - 61 * travel. The
    // active line reaches from the start to the finger and has no length at rest.
    const CueFrame rest = cueFrame(TactileGestureCueMode::UpwardFlick, 0.0);
    expectPoint(rest.finger, {80, 103});
    EXPECT_EQ(rest.activeLine.length(), 0.0);
    const CueFrame top = cueFrame(TactileGestureCueMode::UpwardFlick, 0.6);
    expectPoint(top.finger, {80, 42});
    expectPoint(top.activeLine.p1(), {80, 103});
    expectPoint(top.activeLine.p2(), {80, 42});
    EXPECT_EQ(top.opacity, 1.0);
    // The still pose stands near the top at full strength.
    const CueFrame still = cueFrame(TactileGestureCueMode::UpwardFlick, kStillProgress);
    EXPECT_EQ(still.opacity, 1.0);
    EXPECT_LT(still.finger.y(), 44.0);
}

TEST(GestureCuePath, SpinFingerGoesClockwiseFromTheTop) {
    // The circle has its centre at (80, 69) and radius 37, so angle 0 is the top point, 69 - 37 =
    // 32.
    expectPoint(cueFrame(TactileGestureCueMode::CircularSpin, 0.0).finger, {80, 32});
    // A quarter clockwise on a y-down screen is the right-hand side.
    expectPoint(spinPoint(kPi / 2.0), {117, 69});
    expectPoint(spinPoint(kPi), {80, 106});
    const CueFrame early = cueFrame(TactileGestureCueMode::CircularSpin, 0.34);
    // A share of 0.211958 is about 76 degrees from the top, which is still on the right-hand side.
    EXPECT_NEAR(early.activeSweep, 2.0 * kPi * 0.211958, 1e-4);
    EXPECT_GT(early.finger.x(), 80.0);
    const CueFrame done = cueFrame(TactileGestureCueMode::CircularSpin, 0.9);
    // After the loop the finger is back at its start, but the sweep stays a full turn and does not
    // wrap to zero.
    EXPECT_NEAR(done.activeSweep, 2.0 * kPi, 1e-12);
    expectPoint(done.finger, {80, 32});
    // The still pose is past two thirds around, in the lower left quarter.
    const CueFrame still = cueFrame(TactileGestureCueMode::CircularSpin, kStillProgress);
    // The same share as in the timeline row for p = 0.48: about 255 degrees, between the bottom at
    // 180 and the left at 270.
    EXPECT_NEAR(still.activeSweep / (2.0 * kPi), 0.707447, 1e-5);
    EXPECT_LT(still.finger.x(), 80.0);
    EXPECT_GT(still.finger.y(), 69.0);
}

TEST(GestureCuePath, ArcStaysOnTheCircle) {
    const std::vector<QPointF> guide = spinArc(kSpinGuideSweep);
    ASSERT_GE(guide.size(), 60u);
    expectPoint(guide.front(), {80, 32});
    expectPoint(guide.back(), spinPoint(kSpinGuideSweep));
    for (const QPointF& point : guide) {
        // Checks the sample points themselves; the straight pieces between them run slightly
        // inside the circle.
        EXPECT_NEAR(std::hypot(point.x() - 80.0, point.y() - 69.0), 37.0, 1e-9);
    }
    // Even an empty sweep yields a start and an end point, so callers can rely on front() and
    // back().
    EXPECT_EQ(spinArc(0.0).size(), 2u);
}

TEST(GestureCuePath, ArrowheadsPointAlongTheStroke) {
    // A zero direction cannot be normalised, so there is no arrowhead instead of one with NaN
    // coordinates.
    EXPECT_TRUE(arrowhead({10, 10}, {0, 0}).empty());
    const std::vector<QLineF> flick = flickGuideArrow();
    ASSERT_EQ(flick.size(), 2u);
    // Each barb goes 9 units back from the tip and 4.5 to one side: from (80, 30) on an upward
    // stroke to y = 39 and x = 80 plus or minus 4.5.
    expectPoint(flick[0].p1(), {80, 30});
    expectPoint(flick[0].p2(), {84.5, 39});
    expectPoint(flick[1].p2(), {75.5, 39});

    // The spin's barbs trail behind its tip, against the clockwise sweep.
    const std::vector<QLineF> spin = spinGuideArrow();
    ASSERT_EQ(spin.size(), 2u);
    const QPointF tip = spinPoint(kSpinGuideSweep);
    // A tiny step further along the circle stands in for the tangent. A negative dot product with
    // it means that the barb points backwards.
    const QPointF ahead = spinPoint(kSpinGuideSweep + 0.01) - tip;
    for (const QLineF& barb : spin) {
        expectPoint(barb.p1(), tip);
        const QPointF back = barb.p2() - tip;
        EXPECT_LT(back.x() * ahead.x() + back.y() * ahead.y(), 0.0);
        EXPECT_NEAR(barb.length(), std::hypot(9.0, 4.5), 1e-9);
    }
}

TEST(GestureCuePath, HandHangsBelowTheFingertip) {
    // The outline is relative to the fingertip at (0, 0), so positive y lies below the tip.
    const QPainterPath hand = handSilhouette();
    const QRectF bounds = hand.boundingRect();
    EXPECT_NEAR(bounds.bottom(), 56.0, 1e-9);
    EXPECT_NEAR(bounds.top(), -6.0, 0.01);
    EXPECT_LT(bounds.left(), -21.0);
    EXPECT_NEAR(bounds.right(), 17.0, 1e-9);
    EXPECT_TRUE(hand.contains(QPointF(0, -3)));
    EXPECT_TRUE(hand.contains(QPointF(0, 45)));
    // This point is inside the bounding box, so it shows that the outline has a real notch and is
    // not just a block.
    EXPECT_FALSE(hand.contains(QPointF(12, 10))); // between finger and knuckles
}

// Paints onto a transparent image with the square at (20, 20) and one design unit per pixel.
QImage painted(TactileGestureCueMode mode, double p, QSizeF square = {160, 160}) {
    QImage image(200, 220, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the alpha checks need everything outside the cue to
    // be zero.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    GestureCuePainter cue;
    cue.paint(painter, {20, 20}, square, mode, QColor(0xFF, 0x20, 0x20), p, 1.0);
    return image;
}

QColor at(const QImage& image, QPointF designPoint) {
    // Adds the same (20, 20) that painted() uses as its origin; it fits images painted with the
    // default square, where the scale is 1.
    return image.pixelColor((designPoint + QPointF(20, 20)).toPoint());
}

// The touch dot is the hint colour; the palm below it is the hand's pale fill.
bool fingerAt(const QImage& image, QPointF tip) {
    // The drawn stroke has the hint colour too, so a red pixel alone does not prove a finger. The
    // second probe, 8 right and 45 below the tip, has to find the pale hand as well.
    const QColor dot = at(image, tip);
    const QColor palm = at(image, tip + QPointF(8, 45));
    return dot.alpha() > 180 && dot.red() > dot.green() + 60 && palm.alpha() > 70 &&
           palm.green() > 150;
}

TEST(GestureCuePainting, FingerIsDrawnWhereTheFrameSays) {
    struct Case {
        TactileGestureCueMode mode;
        double p;
        // A progress whose finger position must be free of the hand in the image painted for p.
        double other;
    };
    const Case cases[] = {
        {TactileGestureCueMode::UpwardFlick, 0.6, 0.0},
        {TactileGestureCueMode::UpwardFlick, 0.1, 0.6},
        {TactileGestureCueMode::CircularSpin, 0.43, 0.0},
        {TactileGestureCueMode::CircularSpin, kStillProgress, 0.34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        const QImage image = painted(c.mode, c.p);
        EXPECT_TRUE(fingerAt(image, cueFrame(c.mode, c.p).finger));
        EXPECT_FALSE(fingerAt(image, cueFrame(c.mode, c.other).finger));
    }
    // Only the faint guide is left at the top of the flick before it starts.
    EXPECT_LT(at(painted(TactileGestureCueMode::UpwardFlick, 0.0), {80, 42}).alpha(), 60);
    // Half way round the drawn (hint-coloured) arc covers the right side; the
    // left shows only the white guide.
    const QImage spin = painted(TactileGestureCueMode::CircularSpin, 0.43);
    EXPECT_LT(at(spin, {117, 69}).green() + 40, at(spin, {43, 69}).green());
    // Confirms that the guide is there on the left, as the colour of a nearly transparent pixel
    // would say little.
    EXPECT_GT(at(spin, {43, 69}).alpha(), 20);
}

TEST(GestureCuePainting, FadedLoopIsFainterAndEmptySquarePaintsNothing) {
    const QImage bright = painted(TactileGestureCueMode::UpwardFlick, 0.6);
    const QImage faded = painted(TactileGestureCueMode::UpwardFlick, 0.78);
    // By 0.78 the finger has started back, to about y = 42.7, so the tip is taken from the frame.
    const QPointF fadedTip = cueFrame(TactileGestureCueMode::UpwardFlick, 0.78).finger;
    EXPECT_LT(at(faded, fadedTip).alpha(), at(bright, {80, 42}).alpha() / 2 + 10);

    const QImage empty = painted(TactileGestureCueMode::CircularSpin, 0.5, {0, 0});
    for (int y = 0; y < empty.height(); ++y) {
        for (int x = 0; x < empty.width(); ++x) {
            // ASSERT stops at the first painted pixel; EXPECT could report up to 44000 of them.
            ASSERT_EQ(qAlpha(empty.pixel(x, y)), 0);
        }
    }
}

} // namespace
} // namespace velmora::gesture_cue
