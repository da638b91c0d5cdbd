/*
 * Checks the numbers behind the visual effects without painting a scene: easing curves, font
 * fitting, the vortex, confetti and impact bursts, blur kernels, emoji splitting and the 3D view
 * helpers. Most tests feed a pure function fixed inputs and compare the result with values worked
 * out by hand, or with ranges where a seed picks the value. Seeded effects are also run twice,
 * since the same seed and time must give the same geometry. The last tests use the process-wide
 * platform settings and small fakes for a 3D view and its renderer.
 */
#include "app/ui/effects/confetti_burst.h"
#include "app/ui/effects/effect_curves.h"
#include "app/ui/effects/emoji_runs.h"
#include "app/ui/effects/fit_font_size.h"
#include "app/ui/effects/gaussian_blur.h"
#include "app/ui/effects/impact_burst_geometry.h"
#include "app/ui/effects/pulse_glow_frame.h"
#include "app/ui/effects/soft_shapes.h"
#include "app/ui/effects/vortex_geometry.h"
#include "app/ui/surface/surface_3d_view.h"
#include "app/ui/surface/surface_helpers.h"
#include "engine/platform_settings.h"
#include "scene3d/renderers/renderer_state.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace velmora::effects {
namespace {

constexpr double kEps = 1e-9;

// Halfway, the cubic gives 1 - 0.5^3 = 0.875 and the quartic 1 - 0.5^4 = 0.9375.
TEST(EffectCurves, KnownValues) {
    EXPECT_NEAR(easeInOut(0.0), 0.0, kEps);
    EXPECT_NEAR(easeInOut(0.5), 0.5, 1e-6);
    EXPECT_NEAR(easeInOut(1.0), 1.0, kEps);
    EXPECT_LT(easeInOut(0.25), 0.25); // slow start
    EXPECT_NEAR(easeOutCubic(0.5), 0.875, kEps);
    EXPECT_NEAR(easeOutQuart(0.5), 0.9375, kEps);
}

TEST(PulseGlowFrame, ValuesAlongTheBreath) {
    struct Case {
        double clock, scale, alpha, blur, spread;
    };
    // The middle row is the mean of the two ends: alpha (0.16 + 0.41) / 2 = 0.285, blur (14 + 34)
    // / 2 = 24, spread (1 + 6) / 2 = 3.5. The scale runs between the two limits passed in.
    const Case cases[] = {
        {0.0, 0.97, 0.16, 14.0, 1.0},
        {0.5, 1.01, 0.285, 24.0, 3.5},
        {1.0, 1.05, 0.41, 34.0, 6.0},
    };
    for (const Case& c : cases) {
        const PulseGlowFrame f = pulseGlowFrame(0.97, 1.05, c.clock);
        EXPECT_NEAR(f.scale, c.scale, 1e-6) << c.clock;
        EXPECT_NEAR(f.glowAlpha, c.alpha, 1e-6) << c.clock;
        EXPECT_NEAR(f.blur, c.blur, 1e-5) << c.clock;
        EXPECT_NEAR(f.spread, c.spread, 1e-6) << c.clock;
    }
    // The ladder race's die breathes between 0.985 and 1.015.
    EXPECT_NEAR(pulseGlowFrame(0.985, 1.015, 1.0).scale, 1.015, 1e-9);
}

class FitFontSizeTest : public ::testing::Test {
protected:
    QFont base{QStringLiteral("Roboto")};
    // Measures in the black weight while fitFontSize is handed the plain base font, so the exact
    // sizes expected below hold only as long as fitFontSize measures in black too.
    QFont at(int size) const {
        QFont f = base;
        f.setWeight(QFont::Black);
        f.setPixelSize(size);
        return f;
    }
};

TEST_F(FitFontSizeTest, UnusableWidthGivesTheMaximum) {
    // NaN is listed because it compares false with everything: a check such as width <= 0 alone
    // would let it through.
    for (double width : {0.0, -5.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(fitFontSize(QStringLiteral("Pizza"), width, 56, 2, base), 56) << width;
    }
}

TEST_F(FitFontSizeTest, OneLineTakesTheLargestSizeWithFourPixelsToSpare) {
    const QString text = QStringLiteral("Pizza Night");
    // Exactly the room size 30 needs: the text's advance plus the four spare pixels. Half a pixel
    // less and 30 no longer fits, so 29 is the answer.
    const double width = QFontMetricsF(at(30)).horizontalAdvance(text) + 4.0;
    EXPECT_EQ(fitFontSize(text, width, 56, 1, base), 30);
    EXPECT_EQ(fitFontSize(text, width - 0.5, 56, 1, base), 29);
    EXPECT_EQ(fitFontSize(text, 5000, 56, 1, base), 56);
}

TEST_F(FitFontSizeTest, LongWordShrinksToElevenAndStays) {
    const QString word = QStringLiteral("Supercalifragilisticexpialidocious");
    // Eleven is the floor, returned even when the word is still too wide at that size, as it is
    // for a width of 1.
    EXPECT_EQ(fitFontSize(word, 60, 40, 1, base), 11);
    EXPECT_EQ(fitFontSize(word, 1, 40, 2, base), 11);
}

TEST_F(FitFontSizeTest, SeveralLinesTakeTheLargestSizeThatNeedsNoMoreLines) {
    const QString text = QStringLiteral("Go to the night market");
    // Counts lines with a layout of its own, to check the result independently. The wrap mode
    // prefers word boundaries but may break inside a word, and a different mode here would give
    // other counts than the fit is meant to match.
    const auto lines = [&](int size, double width) {
        QTextLayout layout(text, at(size));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int n = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++n;
        }
        layout.endLayout();
        return n;
    };
    const double width = 180;
    const int size = static_cast<int>(fitFontSize(text, width, 56, 2, base));
    // The size must lie strictly between floor and maximum. At the maximum, size + 1 might still
    // fit in two lines, and at the floor the text might need more than two, so the checks below
    // would prove nothing.
    ASSERT_GT(size, 11);
    ASSERT_LT(size, 56);
    EXPECT_LE(lines(size, width), 2);
    EXPECT_GT(lines(size + 1, width), 2);
}

TEST(VortexGeometry, StreamCountFollowsStrength) {
    struct Case {
        double intensity;
        bool on;
        int streams;
    };
    // The counts fit 10 + 24 x strength, rounded: 0.0625 gives 11.5 and so 12, 0.5 gives 22, 1.0
    // gives 34. An intensity of 3.0 stays at 34 because strength stops at 1. The effect switches
    // on at 0.005 itself.
    const Case cases[] = {{0.004, false, 0}, {0.005, true, 10}, {0.0625, true, 12}, {0.5, true, 22},
                          {1.0, true, 34},   {3.0, true, 34}};
    for (const Case& c : cases) {
        EXPECT_EQ(vortexIsOn(c.intensity), c.on) << c.intensity;
        if (c.on) {
            EXPECT_EQ(vortexStreamCount(vortexStrength(c.intensity)), c.streams) << c.intensity;
        }
    }
}

TEST(VortexGeometry, OnlyTheSignOfTheDirectionCounts) {
    EXPECT_EQ(vortexSpin(-0.2), -1.0);
    EXPECT_EQ(vortexSpin(-5.0), -1.0);
    // Zero has no sign to follow and spins the positive way.
    EXPECT_EQ(vortexSpin(0.0), 1.0);
    EXPECT_EQ(vortexSpin(3.0), 1.0);
}

TEST(VortexGeometry, GlyphIndicesChangeFasterFurtherBack) {
    EXPECT_EQ(vortexGlyphIndex(0, 0, 0.0), 0);
    // The nudge of 1e-9 puts the time just past the sixth of a second, so rounding can't leave the
    // index at 0.
    EXPECT_EQ(vortexGlyphIndex(0, 0, 1.0 / 6.0 + 1e-9), 1); // the head: 6 a second
    EXPECT_EQ(vortexGlyphIndex(0, 0, 1.0), 6);
    // After one second the last glyph has gone 17 steps from its start at 33: 50 wraps round the
    // 35 characters to 15.
    EXPECT_EQ(vortexGlyphIndex(0, 11, 1.0), (33 + 17) % 35); // the last: 17 a second
    // The largest 16-bit start value wraps as well: 65535 % 35 = 15.
    EXPECT_EQ(vortexGlyphIndex(65535, 0, 0.0), 65535 % 35);
    EXPECT_EQ(kVortexAlphabet[0], u'ア');
    EXPECT_EQ(kVortexAlphabet[19], u'0');
    EXPECT_EQ(kVortexAlphabet[34], u'$');
}

TEST(VortexGeometry, StreamEndsOnlyPastTheRim) {
    // Find q for which glyph 4 lies exactly on r = 1.15.
    double q = 0.03;
    // Decimal fractions aren't exact in binary, so q is moved one representable double at a time
    // until the sum lands exactly on the limit. A sum that is too large needs a larger q, hence
    // the step towards 1.
    for (int i = 0; i < 64 && 1.0 - q + 0.045 * 4 != kVortexMaxReach; ++i) {
        q = std::nextafter(q, (1.0 - q + 0.045 * 4 > kVortexMaxReach) ? 1.0 : 0.0);
    }
    // The search gives up after 64 steps, and the boundary case below means nothing unless it hit
    // the limit exactly.
    ASSERT_EQ(1.0 - q + 0.045 * 4, kVortexMaxReach);
    VortexStream stream;
    // With no speed, the offset alone places the stream: the head sits at r = 1 - q.
    stream.speed = 0.0;
    stream.offset = q;
    VortexFrame frame{QSizeF(800, 600), 0.0, 1.0, 1.0, 0};
    std::vector<double> reaches;
    forEachStreamGlyph(stream, frame, QPointF(400, 300), vortexRadius(frame.size),
                       [&](const VortexGlyph& g) { reaches.push_back(g.r); });
    // Glyphs at about 0.97, 1.015, 1.06, 1.105 and 1.15. The last lies on the limit and is kept;
    // the next, at 1.195, would be past it.
    ASSERT_EQ(reaches.size(), 5U);
    EXPECT_EQ(reaches.back(), kVortexMaxReach);
}

TEST(VortexGeometry, GlyphsFadeTowardsTheCentreAndHeadsAreStrongest) {
    VortexStream stream;
    stream.speed = 0.0;
    stream.offset = 0.93; // head at r = 0.07, half faded
    const VortexFrame frame{QSizeF(800, 600), 0.0, 1.0, 1.0, 0};
    std::vector<VortexGlyph> glyphs;
    forEachStreamGlyph(stream, frame, QPointF(400, 300), vortexRadius(frame.size),
                       [&](const VortexGlyph& g) { glyphs.push_back(g); });
    ASSERT_FALSE(glyphs.empty());
    ASSERT_TRUE(glyphs.front().head);
    EXPECT_NEAR(glyphs.front().strength, 0.5, 1e-9);
    // Level 3 stands for an alpha of (3 + 1) / 8 = 0.5, the same as the strength.
    EXPECT_EQ(glyphs.front().level, 3);
    // Glyph 11: r = 0.565, fade 1, F = 0.75 / 12.
    EXPECT_NEAR(glyphs.back().strength, 0.75 / 12.0, 1e-9);
    // A strength of 0.0625 is less than the lowest step of 1 / 8, and still gets level 0 rather
    // than being dropped.
    EXPECT_EQ(glyphs.back().level, 0);
    // At r = 0.565 the scale is 0.8 x 0.565 + 0.5 = 0.952, so glyphs grow towards the rim.
    EXPECT_NEAR(glyphs.back().scale(), 0.8 * glyphs.back().r + 0.5, 1e-12);
}

TEST(VortexGeometry, SameSeedAndTimeGiveTheSameGlyphs) {
    // Positions are compared as exact doubles, so a repeat has to follow the same arithmetic, not
    // just land close by.
    const auto collect = [](std::int64_t seed, double tau) {
        std::vector<std::tuple<double, double, int, int>> out;
        forEachVortexGlyph(VortexFrame{QSizeF(1280, 800), tau, 1.0, -1.0, seed}, [&](const VortexGlyph& g) {
            out.emplace_back(g.position.x(), g.position.y(), g.glyph, g.level);
        });
        return out;
    };
    const auto first = collect(7, 1.25);
    EXPECT_EQ(first, collect(7, 1.25));
    EXPECT_NE(first, collect(8, 1.25));
    EXPECT_NE(first, collect(7, 1.30));
    // Nothing is drawn when the overlay is off or has no area.
    int drawn = 0;
    // A strength of 0.004 is just under the 0.005 at which the effect turns on; the next call is
    // at full strength but has zero width.
    forEachVortexGlyph(VortexFrame{QSizeF(1280, 800), 1.0, 0.004, 1.0, 7}, [&](const VortexGlyph&) { ++drawn; });
    forEachVortexGlyph(VortexFrame{QSizeF(0, 800), 1.0, 1.0, 1.0, 7}, [&](const VortexGlyph&) { ++drawn; });
    EXPECT_EQ(drawn, 0);
}

TEST(VortexGeometry, CoreRingPulses) {
    const QSizeF size(1000, 500); // V = 720
    const VortexRing still = vortexRing(size, 0.0, 1.0);
    // The radius swings from 720 x 0.125 = 90 at time zero to 720 x 0.15 = 108 at the peak.
    EXPECT_NEAR(still.radius, 720 * 0.125, 1e-9);
    EXPECT_NEAR(still.width, 4.0, 1e-9);
    EXPECT_NEAR(still.alpha, 0.35, 1e-9);
    // At pi / 14 seconds sin(7 t) reaches 1. The strength is halved at the same time, and the
    // width still comes to 4.
    const VortexRing peak = vortexRing(size, std::numbers::pi / 14.0, 0.5);
    EXPECT_NEAR(peak.radius, 720 * 0.15, 1e-9);
    EXPECT_NEAR(peak.width, 4.0, 1e-9);
}

TEST(ConfettiBurst, SeedAndPalette) {
    // The seed is trigger x 31 + 7, so 3 gives 100. It has to be computed in 64 bits: the largest
    // int times 31 no longer fits in 32.
    EXPECT_EQ(confettiSeed(3), 100);
    EXPECT_EQ(confettiSeed(std::numeric_limits<int>::max()), 2147483647LL * 31 + 7);
    // With no colours given, the palette falls back to white and gold instead of staying empty, so
    // there is always something to pick from.
    const QList<QColor> palette = confettiPalette({});
    ASSERT_EQ(palette.size(), 2);
    EXPECT_EQ(palette[0], QColor(Qt::white));
    EXPECT_EQ(palette[1].rgba(), kConfettiGold);
}

TEST(ConfettiBurst, SameTriggerSamePiecesWithinTheirRanges) {
    const QList<QColor> colors{QColor(0xFF3366), QColor(0x33CCFF)};
    const auto a = makeConfettiBurst(3, colors, 80);
    const auto b = makeConfettiBurst(3, colors, 80);
    const auto c = makeConfettiBurst(4, colors, 80);
    ASSERT_EQ(a.size(), 80U);
    bool differs = false;
    std::set<int> shapes;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        EXPECT_EQ(a[i].color, b[i].color);
        EXPECT_EQ(a[i].shape, b[i].shape);
        // Two triggers may agree on a single piece by chance, so one differing velocity among the
        // 80 is enough.
        differs = differs || a[i].velocity != c[i].velocity;
        shapes.insert(static_cast<int>(a[i].shape));
        const double speed = std::hypot(a[i].velocity.x(), a[i].velocity.y());
        EXPECT_GE(speed, 0.55 - 1e-9);
        EXPECT_LT(speed, 1.60);
        const double angle = std::atan2(a[i].velocity.y(), a[i].velocity.x());
        // Screen y grows downwards, so straight up is -pi / 2, and the pieces fan out at most 1.2
        // radians to either side. That spans about -2.77 to -0.37, clear of the jump atan2 makes
        // at pi, so the plain difference is enough.
        EXPECT_LE(std::abs(angle + std::numbers::pi / 2.0), 1.2 + 1e-9);
        // The small allowance covers QColor storing alpha in whole steps rather than as an exact
        // fraction.
        EXPECT_GE(a[i].color.alphaF(), 0.55F - 1e-3F);
        EXPECT_GE(a[i].size, 5.0);
        EXPECT_LT(a[i].size, 12.0);
        EXPECT_GE(a[i].gravity, 1.15);
        EXPECT_LT(a[i].gravity, 1.85);
    }
    EXPECT_TRUE(differs);
    // Eighty pieces are enough for each of the four shapes to turn up with this seed.
    EXPECT_EQ(shapes.size(), 4U);
}

TEST(ConfettiBurst, WithoutColoursOnlyWhiteAndGold) {
    for (const ConfettiParticle& piece : makeConfettiBurst(11, {}, 80)) {
        // The comparison drops alpha, which varies from piece to piece.
        const QRgb rgb = piece.color.rgb();
        EXPECT_TRUE(rgb == QColor(Qt::white).rgb() || rgb == QColor::fromRgba(kConfettiGold).rgb());
    }
}

TEST(ConfettiBurst, FadeAndReach) {
    struct Case {
        double p, fade;
    };
    // The fade in is over at 0.06, so 0.03 is halfway up; on the way out, half is left at 0.85 and
    // nothing at 1.
    for (const Case& c : {Case{0.0, 0.0}, Case{0.03, 0.5}, Case{0.06, 1.0}, Case{0.5, 1.0}, Case{0.85, 0.5},
                          Case{1.0, 0.0}}) {
        EXPECT_NEAR(confettiFade(c.p), c.fade, 1e-9) << c.p;
    }
    // Both values are the shorter side x 0.85 x the factor: 800 x 0.85 x 0.5 = 340 and 300 x 0.85
    // x 1 = 255.
    EXPECT_NEAR(confettiReach(QSizeF(1280, 800), 0.5), 340.0, 1e-9);
    EXPECT_NEAR(confettiReach(QSizeF(300, 900), 1.0), 255.0, 1e-9);
}

TEST(ConfettiBurst, PoseFollowsTheFormulaAndFadesToClear) {
    ConfettiParticle piece;
    piece.velocity = QPointF(0.5, -1.0);
    piece.gravity = 1.5;
    piece.drag = 0.5;
    piece.color = QColor::fromRgbF(1, 1, 1, 0.8F);
    // Zero phase, sway and wobble take the periodic side movement out, so the position can be
    // worked out by hand.
    piece.phase = 0.0;
    piece.sway = 0.0;
    piece.wobble = 0.0;
    piece.spin = 2.0;
    piece.shape = ConfettiShape::Strip;
    const ConfettiPose pose = confettiPose(piece, QPointF(100, 200), 400, 1.0, 0.5);
    ASSERT_TRUE(pose.visible);
    // The piece has covered 0.75 of its velocity: 100 + 0.5 x 0.75 x 400 = 250. Upwards, -0.75 is
    // cancelled by gravity's 1.5 x 0.5, which brings y back to 200.
    EXPECT_NEAR(pose.position.x(), 100 + 0.5 * 0.75 * 400, 1e-9);
    EXPECT_NEAR(pose.position.y(), 200 + (-1.0 * 0.75 + 1.5 * 0.5) * 400, 1e-9);
    // Spin x progress: 2.0 x 0.5 radians.
    EXPECT_NEAR(pose.rotation, 1.0, 1e-9);
    EXPECT_NEAR(pose.squash, 0.9, 1e-6);
    EXPECT_NEAR(pose.alpha, 0.8, 1e-6);
    // Near the end every piece is below the visible alpha, before the clock stops.
    for (const ConfettiParticle& p : makeConfettiBurst(3, {}, 80)) {
        EXPECT_FALSE(confettiPose(p, QPointF(), 100, confettiFade(0.998), 0.998).visible);
    }
}

TEST(ImpactBurstGeometry, SeedsAndEmptyEnds) {
    // The seed is trigger x 7349 + 17, so 2 gives 14715, the seed used throughout these tests.
    // Like the confetti seed it needs 64 bits at the largest trigger.
    EXPECT_EQ(impactSeed(2), 14715);
    EXPECT_EQ(impactSeed(std::numeric_limits<int>::max()), 2147483647LL * 7349 + 17);
    // Both ends of the burst are empty, so an element at rest at 0 or 1 has nothing to draw.
    EXPECT_FALSE(impactBurstFrame(14715, QSizeF(400, 400), QPointF(200, 200), 0.0).visible);
    EXPECT_FALSE(impactBurstFrame(14715, QSizeF(400, 400), QPointF(200, 200), 1.0).visible);
}

TEST(ImpactBurstGeometry, FlashEndsAt042AndSecondRingStartsAfter014) {
    const QSizeF size(400, 300);
    const QPointF c(200, 150);
    EXPECT_TRUE(impactBurstFrame(14715, size, c, 0.41).flash.visible);
    EXPECT_FALSE(impactBurstFrame(14715, size, c, 0.42).flash.visible);
    // The limits fall on opposite sides: the flash is already gone at 0.42, and the second ring is
    // not there yet at 0.14.
    EXPECT_FALSE(impactBurstFrame(14715, size, c, 0.14).rings[1].visible);
    EXPECT_TRUE(impactBurstFrame(14715, size, c, 0.15).rings[1].visible);
    EXPECT_TRUE(impactBurstFrame(14715, size, c, 0.05).rings[0].visible);
    const ImpactBurstFrame f = impactBurstFrame(14715, size, c, 0.2);
    // The radius is a seeded share of the shorter side, here between 48 and 66.
    EXPECT_GE(f.radius, 300 * 0.16);
    EXPECT_LT(f.radius, 300 * 0.22);
    EXPECT_NEAR(f.rings[0].alpha, 0.5 * 0.8, 1e-9);
    // easeOutCubic(0.2) is 1 - 0.8^3 = 0.488, so the ring stands at 0.768 of the burst's radius.
    EXPECT_NEAR(f.rings[0].radius, f.radius * (easeOutCubic(0.2) + 0.28), 1e-9);
    EXPECT_GE(f.ringSquash, 0.62);
    EXPECT_LT(f.ringSquash, 0.80);
}

TEST(ImpactBurstGeometry, CountsStayInRangeAndFramesRepeat) {
    std::set<int> shards;
    std::set<int> sparks;
    // 199 triggers are enough to meet both ends of each range. The sets are ordered, so their
    // first and last elements are the smallest and largest counts seen.
    for (int trigger = 1; trigger < 200; ++trigger) {
        const ImpactBurstFrame f = impactBurstFrame(impactSeed(trigger), QSizeF(300, 300), QPointF(150, 150), 0.3);
        shards.insert(f.shardCount);
        sparks.insert(f.sparkCount);
    }
    EXPECT_EQ(*shards.begin(), 9);
    EXPECT_EQ(*shards.rbegin(), 14);
    EXPECT_EQ(*sparks.begin(), 6);
    EXPECT_EQ(*sparks.rbegin(), 11);
    const auto a = impactBurstFrame(14715, QSizeF(300, 300), QPointF(150, 150), 0.3);
    const auto b = impactBurstFrame(14715, QSizeF(300, 300), QPointF(150, 150), 0.3);
    // Only the first shardCount entries belong to the frame.
    for (int i = 0; i < a.shardCount; ++i) {
        EXPECT_EQ(a.shards[static_cast<std::size_t>(i)].tip, b.shards[static_cast<std::size_t>(i)].tip);
    }
    // Sparks drift down as the burst ages.
    const auto late = impactBurstFrame(14715, QSizeF(300, 300), QPointF(150, 150), 0.9);
    double meanEarly = 0;
    double meanLate = 0;
    // Sums stand in for means, since both add up the same number of sparks. Using one count for
    // both frames relies on the seed, not the progress, deciding how many there are.
    for (int i = 0; i < a.sparkCount; ++i) {
        meanEarly += a.sparks[static_cast<std::size_t>(i)].centre.y();
        meanLate += late.sparks[static_cast<std::size_t>(i)].centre.y();
    }
    EXPECT_GT(meanLate, meanEarly);
}

TEST(GaussianBlur, KernelIsNormalisedAndBlurKeepsEnergy) {
    const std::vector<float> kernel = gaussianKernel(4.0);
    // Three sigma to each side of the centre: 2 x 12 + 1 = 25 taps.
    ASSERT_EQ(kernel.size(), 25U);
    double sum = 0;
    for (float w : kernel) {
        sum += w;
    }
    EXPECT_NEAR(sum, 1.0, 1e-5);
    EXPECT_FLOAT_EQ(kernel.front(), kernel.back());

    QImage image(41, 41, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A single opaque dot in the middle. With sigma 3 the blur reaches 9 pixels, to columns 11 and
    // 29, so none of it falls off the 41 pixel image and the alpha total can be compared with 255.
    image.setPixel(20, 20, qRgba(255, 255, 255, 255));
    gaussianBlur(image, 3.0);
    long total = 0;
    for (int y = 0; y < 41; ++y) {
        for (int x = 0; x < 41; ++x) {
            total += qAlpha(image.pixel(x, y));
        }
    }
    EXPECT_NEAR(total, 255, 60); // rounding per tap loses a little
    EXPECT_GT(qAlpha(image.pixel(20, 20)), qAlpha(image.pixel(23, 20)));
    // Columns 23 and 17 are both three pixels from the dot, so a kernel that was off centre would
    // show here.
    EXPECT_EQ(qAlpha(image.pixel(23, 20)), qAlpha(image.pixel(17, 20)));
}

TEST(SoftShapes, StrokeProfile) {
    EXPECT_NEAR(blurredStrokeProfile(0.0, 60.0, 2.0), 1.0, 1e-6);
    // 30 is the edge of a stroke 60 wide, where a blur leaves half.
    EXPECT_NEAR(blurredStrokeProfile(30.0, 60.0, 2.0), 0.5, 1e-6);
    EXPECT_NEAR(blurredStrokeProfile(3.0, 4.0, 6.0), blurredStrokeProfile(-3.0, 4.0, 6.0), 1e-12);
    // A stroke of 4 under a sigma of 6 is mostly smeared away: even its middle keeps only about
    // 0.26.
    EXPECT_LT(blurredStrokeProfile(0.0, 4.0, 6.0), 0.3);
}

TEST(EmojiRuns, EmojiClustersGetTheirOwnRuns) {
    struct Case {
        QString text;
        std::vector<std::pair<QString, bool>> runs;
    };
    // Neighbouring emoji share one run, and a plain space between them starts a text run. A flag,
    // a keycap and a family joined by invisible joiners must not be cut inside, as that would
    // break them into other glyphs. Empty text gives no runs at all.
    const Case cases[] = {
        {QStringLiteral("⚡ ☀️ ✍️ 🎲"),
         {{QStringLiteral("⚡"), true},
          {QStringLiteral(" "), false},
          {QStringLiteral("☀️"), true},
          {QStringLiteral(" "), false},
          {QStringLiteral("✍️"), true},
          {QStringLiteral(" "), false},
          {QStringLiteral("🎲"), true}}},
        {QStringLiteral("Dice 🎲🏆!"), {{QStringLiteral("Dice "), false}, {QStringLiteral("🎲🏆"), true}, {QStringLiteral("!"), false}}},
        // Text presentation without the selector stays text.
        {QStringLiteral("☀ sun"), {{QStringLiteral("☀ sun"), false}}},
        {QStringLiteral("🇫🇷1️⃣👨‍👩‍👧"), {{QStringLiteral("🇫🇷1️⃣👨‍👩‍👧"), true}}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        const QList<EmojiRun> runs = splitEmojiRuns(c.text);
        ASSERT_EQ(static_cast<std::size_t>(runs.size()), c.runs.size()) << c.text.toStdString();
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            const EmojiRun& run = runs[static_cast<qsizetype>(i)];
            // Start and length count UTF-16 units, as QString does, so a die takes up two.
            EXPECT_EQ(c.text.mid(run.start, run.length), c.runs[i].first) << c.text.toStdString();
            EXPECT_EQ(run.emoji, c.runs[i].second) << c.text.toStdString();
        }
    }
}

} // namespace
} // namespace velmora::effects

namespace velmora {
namespace {

TEST(Capped3dPixelRatio, CapsAtTwoAndFallsBackToOne) {
    struct Case {
        double ratio;
        bool hasView;
        double expected;
    };
    // A missing view wins over the ratio, so 3.0 without one gives 1. Zero and NaN are no usable
    // ratios and give 1 as well.
    const Case cases[] = {{3.0, true, 2.0},   {2.0, true, 2.0},  {1.5, true, 1.5},
                          {1.0, false, 1.0},  {3.0, false, 1.0}, {0.0, true, 1.0},
                          {std::numeric_limits<double>::quiet_NaN(), true, 1.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(capped3dPixelRatio(c.ratio, c.hasView), c.expected) << c.ratio << " " << c.hasView;
    }
    auto& settings = engine::PlatformSettings::instance();
    // The settings are shared by the whole process, so the view is cleared before and after, to
    // neither inherit nor leave a ratio.
    settings.clearView();
    EXPECT_EQ(capped3dPixelRatio(), 1.0);
    settings.setDevicePixelRatio(3.0);
    EXPECT_EQ(capped3dPixelRatio(), 2.0);
    settings.setDevicePixelRatio(1.5);
    EXPECT_EQ(capped3dPixelRatio(), 1.5);
    settings.clearView();
}

class RecordingRenderer : public scene3d::RendererStateAccess {
public:
    void resetState() override { calls.push_back("reset"); }
    void rebindOutputFramebuffer() override { calls.push_back("rebind"); }
    // Both calls go into one list, since their order is what the test is about.
    std::vector<std::string> calls;
};

class FakeView : public Surface3dView {
public:
    scene3d::RendererStateAccess* rendererState() override { return renderer; }
    void setPreFrameHook(std::function<void()> hook) override { preFrame = std::move(hook); }
    // Plays the part of the render loop: runs the installed hook once, as before a real frame.
    void frame() {
        if (preFrame) {
            preFrame();
        }
    }
    scene3d::RendererStateAccess* renderer = nullptr;
    std::function<void()> preFrame;
};

TEST(AngleFramebufferWorkaround, ResetsThenRebindsEveryFrameOnceARendererExists) {
    FakeView view;
    // The hook is installed while there is still no renderer, so it has to ask the view for one on
    // each frame instead of keeping what it found at the start.
    applyAngleFramebufferWorkaround(view);
    ASSERT_TRUE(view.preFrame);
    view.frame(); // no renderer yet: nothing to do, nothing to crash
    RecordingRenderer renderer;
    view.renderer = &renderer;
    view.frame();
    view.frame();
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"reset", "rebind", "reset", "rebind"}));
}

} // namespace
} // namespace velmora
