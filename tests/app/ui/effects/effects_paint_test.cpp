/*
 * Paints the vortex, confetti, impact burst and soft shadow into images and checks the pixels,
 * along with the vertex buffers and glyph atlas the vortex is drawn from. Exact image comparison
 * shows that a seed and a time fix the picture; pixel counts show whether anything was drawn at
 * all. Some tests work on the bare paint functions with a given progress, while others drive the
 * items, whose clocks need events processed to move on. Reduced motion is a process-wide setting
 * that hides the items while their clocks keep running.
 */
#include "app/ui/effects/confetti_burst.h"
#include "app/ui/effects/confetti_painter.h"
#include "app/ui/effects/impact_burst.h"
#include "app/ui/effects/impact_burst_geometry.h"
#include "app/ui/effects/impact_burst_painter.h"
#include "app/ui/effects/juice_confetti.h"
#include "app/ui/effects/matrix_vortex.h"
#include "app/ui/effects/gaussian_blur.h"
#include "app/ui/effects/soft_shadow.h"
#include "app/ui/effects/soft_shapes.h"
#include "app/ui/effects/vortex_glyph_atlas.h"
#include "app/ui/effects/vortex_glyph_cache.h"
#include "app/ui/effects/vortex_mesh.h"
#include "app/ui/effects/vortex_painter.h"
#include "engine/platform_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

// Declared at global scope because that is where the QML module's generated registration function
// lives; inside velmora this would name a different function.
void qml_register_types_Velmora_App();

namespace velmora {
namespace {

constexpr QSize kArea(320, 200);

// Size is in logical units and the image in device pixels: 320 x 200 at ratio 2 gives 640 x 400.
// The ratio is set before the painter is opened, so drawing code keeps using logical coordinates.
QImage render(const std::function<void(QPainter&)>& draw, QSize size = kArea, double ratio = 1.0) {
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    return image;
}

int paintedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The cast needs a format with 32 bits a pixel, which both render and grabItem produce. A
        // cleared premultiplied pixel is 0 as a whole, so any other value counts as painted.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            count += line[x] != 0 ? 1 : 0;
        }
    }
    return count;
}

// What the scene graph draws for an item: it is shown alone in a window that
// is never exposed, on black, and the frame is grabbed. Backends grab opaque,
// so the untouched black background comes back as transparent.
QImage grabItem(QQuickItem& item) {
    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(item.size().toSize());
    // An item is only drawn as part of a window's item tree.
    item.setParentItem(window.contentItem());
    QImage frame = window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The item belongs to the caller and outlives this window, so it is taken out before the
    // window goes away.
    item.setParentItem(nullptr);
    for (int y = 0; y < frame.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            // Pixels the item itself leaves pure black are cleared too, so shading over the black
            // background doesn't count as painted.
            line[x] = line[x] == qRgb(0, 0, 0) ? 0U : line[x];
        }
    }
    return frame;
}

// Lets real time pass while timers and animations get their turn. The short sleep keeps the loop
// from spinning; the wait may run a little over ms but not under.
void processEventsFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

class EffectsPaintTest : public ::testing::Test {
protected:
    // Reset before and after, so neither an earlier test nor one that stops halfway with reduced
    // motion on can affect the next.
    void SetUp() override { engine::PlatformSettings::instance().setReducedMotion(false); }
    void TearDown() override { engine::PlatformSettings::instance().setReducedMotion(false); }

    template <typename Item>
    QImage renderItem(Item& item, double ratio = 1.0) {
        // Calls the item's paint directly, without a window, which works only for items that draw
        // through a QPainter.
        return render([&](QPainter& p) { item.paint(&p); }, item.size().toSize(), ratio);
    }
};

TEST_F(EffectsPaintTest, VortexSameSeedAndTimeSamePicture) {
    const QColor green(0x39FF88);
    const auto frameAt = [](std::int64_t seed, double tau) {
        return effects::VortexFrame{QSizeF(kArea), tau, 1.0, 1.0, seed};
    };
    const auto draw = [&](effects::VortexFrame frame) {
        return render([&](QPainter& p) { effects::paintVortex(p, frame, green); }, kArea, 2.0);
    };
    const QImage first = draw(frameAt(7, 1.25));
    // Guards the equality below: two empty images would be equal too.
    EXPECT_GT(paintedPixels(first), 1000);
    EXPECT_EQ(first, draw(frameAt(7, 1.25)));
    EXPECT_NE(first, draw(frameAt(7, 1.30)));
    EXPECT_NE(first, draw(frameAt(8, 1.25)));
    // One colour at one ratio never needs more than 35 x 8 x 2 laid-out glyphs.
    for (double tau = 0.0; tau < 3.0; tau += 0.1) {
        draw(frameAt(7, tau));
    }
    EXPECT_LE(effects::VortexGlyphCache::instance().size(), 560);
}

TEST_F(EffectsPaintTest, VortexItemDrawsOnlyWhileOnAndNeverUnderReducedMotion) {
    MatrixVortex vortex;
    vortex.setSize(QSizeF(kArea));
    vortex.setColor(QColor(0x39FF88));
    vortex.setSeed(7);
    // Just under the 0.005 at which the vortex comes on.
    vortex.setIntensity(0.004);
    EXPECT_FALSE(vortex.running());
    EXPECT_EQ(paintedPixels(grabItem(vortex)), 0);

    vortex.setIntensity(0.005);
    EXPECT_TRUE(vortex.running());
    EXPECT_EQ(vortex.streamCount(), 10);
    vortex.setIntensity(3.0);
    EXPECT_EQ(vortex.streamCount(), 34);
    vortex.setFixedTime(vortex.elapsed()); // hold the clock between the two grabs
    const QImage shown = grabItem(vortex);
    EXPECT_GT(paintedPixels(shown), 500);
    EXPECT_EQ(shown, grabItem(vortex)); // no frame went by: the same picture

    // Reduced motion takes away the picture and the streams, but not the clock, so running cannot
    // be used to tell whether something is visible.
    engine::PlatformSettings::instance().setReducedMotion(true);
    EXPECT_EQ(paintedPixels(grabItem(vortex)), 0);
    EXPECT_EQ(vortex.streamCount(), 0);
    EXPECT_TRUE(vortex.running()); // the clock runs on unseen
}

TEST_F(EffectsPaintTest, VortexClockRestartsFromZeroAfterAPause) {
    MatrixVortex vortex;
    vortex.setSize(QSizeF(kArea));
    vortex.setIntensity(1.0);
    // The clock counts in seconds, and asking for 0.05 after 120 ms leaves room for a slow
    // machine.
    processEventsFor(120);
    const double before = vortex.elapsed();
    EXPECT_GT(before, 0.05);
    vortex.setIntensity(0.0);
    EXPECT_FALSE(vortex.running());
    vortex.setIntensity(1.0);
    EXPECT_TRUE(vortex.running());
    EXPECT_LT(vortex.elapsed(), before);
    // Turning the effect off ends its clock, and turning it on again starts from zero. A clock
    // that had merely paused would still read more than 0.05 here.
    EXPECT_LT(vortex.elapsed(), 0.01);
}

TEST_F(EffectsPaintTest, VortexMeshSameSeedAndTimeSameBuffers) {
    const QColor green(0x39FF88);
    // One atlas serves all the builds, since the texture coordinates in the vertices come from it.
    const auto atlas = effects::VortexGlyphAtlas::forPixelRatio(2.0);
    const auto build = [&](std::int64_t seed, double tau, double a = 1.0) {
        effects::VortexMesh mesh;
        effects::buildVortexMesh(effects::VortexFrame{QSizeF(1280, 800), tau, a, 1.0, seed}, green,
                                 *atlas, mesh);
        return mesh;
    };
    const effects::VortexMesh first = build(7, 1.25);
    const effects::VortexMesh again = build(7, 1.25);
    EXPECT_EQ(first.vertices, again.vertices);
    EXPECT_EQ(first.indices, again.indices);
    EXPECT_EQ(first.shade, again.shade);
    EXPECT_NE(first.vertices, build(7, 1.30).vertices);
    EXPECT_NE(first.vertices, build(8, 1.25).vertices);

    // One quad per drawn glyph, one halo per drawn head, then the ring.
    int glyphs = 0;
    int heads = 0;
    // Counts independently by walking the same glyphs the mesh is built from. The frame has to
    // match the one build makes for seed 7 at 1.25, or the counts could differ.
    effects::forEachVortexGlyph(effects::VortexFrame{QSizeF(1280, 800), 1.25, 1.0, 1.0, 7},
                                [&](const effects::VortexGlyph& g) {
                                    ++glyphs;
                                    heads += g.head ? 1 : 0;
                                });
    EXPECT_GT(glyphs, 200);
    EXPECT_EQ(first.glyphQuads, glyphs);
    EXPECT_EQ(first.haloQuads, heads);
    // The ring has one inner and one outer vertex per segment. It shares its first pair to close,
    // unlike the shade below, which has one pair more than it has segments.
    const auto ringVertices = static_cast<std::size_t>(2 * effects::kVortexRoundSegments);
    EXPECT_EQ(first.vertices.size(), 4U * static_cast<std::size_t>(glyphs + heads) + ringVertices);
    // An index past the end would make the renderer read outside the buffer. Being 16 bits wide,
    // indices can address no more than 65536 vertices.
    for (const std::uint16_t index : first.indices) {
        ASSERT_LT(index, first.vertices.size());
    }

    // Below the threshold the buffers come out empty rather than holding invisible quads.
    const effects::VortexMesh off = build(7, 1.25, 0.004);
    EXPECT_TRUE(off.vertices.empty());
    EXPECT_TRUE(off.indices.empty());
    EXPECT_TRUE(off.shade.empty());
}

TEST_F(EffectsPaintTest, VortexQuadsSitOnTheirGlyphsRotatedScaledAndTinted) {
    const QColor green(0x39FF88);
    const auto atlas = effects::VortexGlyphAtlas::forPixelRatio(2.0);
    // Strength 0.8 and a reversed spin, so that a factor left out or a lost sign shows up in the
    // numbers below.
    const effects::VortexFrame frame{QSizeF(1280, 800), 2.5, 0.8, -1.0, 7};
    std::vector<effects::VortexGlyph> glyphs;
    effects::forEachVortexGlyph(frame, [&](const effects::VortexGlyph& g) { glyphs.push_back(g); });
    effects::VortexMesh mesh;
    effects::buildVortexMesh(frame, green, *atlas, mesh);

    // Counts quads, each of four vertices, so vertex 4 x quad is the first corner of the current
    // one. It must advance for halos as well, or each later glyph would be compared with the wrong
    // quad.
    std::size_t quad = 0;
    for (const effects::VortexGlyph& glyph : glyphs) {
        // A head's halo comes right before the head itself, which puts it underneath when the
        // quads are drawn in order.
        if (glyph.head) {
            const effects::VortexVertex& h = mesh.vertices[4 * quad];
            const double haloAlpha = 0.25 * glyph.strength;
            // Channels are whole bytes, so half a step of rounding is allowed. A strength of 0.5
            // gives 0.125 x 255 = 31.875, stored as 32.
            EXPECT_NEAR(h.a, haloAlpha * 255.0, 0.51);
            // Colours are premultiplied: the channel is already scaled by the alpha.
            EXPECT_NEAR(h.g, green.greenF() * haloAlpha * 255.0, 0.51);
            ++quad;
        }
        const effects::VortexVertex* v = &mesh.vertices[4 * quad];
        const effects::VortexAtlasSprite& sprite = atlas->glyph(glyph.glyph);
        // The corners go round the quad, so 0 and 2 lie opposite each other and their mean is the
        // centre.
        const QPointF centre((v[0].x + v[2].x) / 2.0, (v[0].y + v[2].y) / 2.0);
        EXPECT_NEAR(centre.x(), glyph.position.x(), 1e-3);
        EXPECT_NEAR(centre.y(), glyph.position.y(), 1e-3);
        // The top edge runs along the rotation; both edges keep the scaled sprite size.
        const QPointF top(v[1].x - v[0].x, v[1].y - v[0].y);
        const QPointF side(v[3].x - v[0].x, v[3].y - v[0].y);
        EXPECT_NEAR(std::hypot(top.x(), top.y()), sprite.size.width() * glyph.scale(), 1e-3);
        EXPECT_NEAR(std::hypot(side.x(), side.y()), sprite.size.height() * glyph.scale(), 1e-3);
        // The two angles may differ by whole turns, as atan2 stays within half a turn either way;
        // the remainder folds such a difference back to zero.
        EXPECT_NEAR(
            std::remainder(std::atan2(top.y(), top.x()) - glyph.rotation(), 2.0 * std::numbers::pi),
            0.0, 1e-4);
        EXPECT_FLOAT_EQ(v[0].u, static_cast<float>(sprite.uv.left()));
        EXPECT_FLOAT_EQ(v[2].v, static_cast<float>(sprite.uv.bottom()));
        // Alpha (level + 1) / 8; the head is white mixed 30 % towards the colour.
        const double alpha = (glyph.level + 1) / 8.0;
        // Level 3, for example, gives 4 / 8 x 255 = 127.5.
        EXPECT_NEAR(v[0].a, alpha * 255.0, 0.51);
        // This green has a red part of 57 / 255 = 0.22, so a head's red comes to 0.7 + 0.3 x 0.22
        // = 0.77.
        const double red = glyph.head ? 0.7 + 0.3 * green.redF() : green.redF();
        EXPECT_NEAR(v[0].r, red * alpha * 255.0, 0.6);
        ++quad;
    }
    EXPECT_EQ(quad, static_cast<std::size_t>(mesh.glyphQuads + mesh.haloQuads));

    // Then the ring: one band from reach inside to reach outside its radius,
    // sampled from the profile row of its stroke width, tinted by its alpha.
    using Profile = effects::VortexRingProfile;
    const effects::VortexRing ring = effects::vortexRing(frame.size, frame.tau, frame.strength);
    // The ring follows the last glyph quad as pairs of inner and outer vertices, so its first pair
    // starts at 4 x quad.
    ASSERT_EQ(mesh.vertices.size(), 4 * quad + 2 * effects::kVortexRoundSegments);
    const effects::VortexVertex& inner = mesh.vertices[4 * quad];
    const effects::VortexVertex& outer = mesh.vertices[4 * quad + 1];
    // 640, 400 is the centre of the 1280 x 800 area.
    EXPECT_NEAR(std::hypot(inner.x - 640.0, inner.y - 400.0), ring.radius - Profile::kReach, 1e-3);
    // Straight edges between points on a circle cut inside it, so the outer vertices may lie
    // further out for the band to cover the full reach. The shade's outer edge is checked the same
    // way.
    EXPECT_GE(std::hypot(outer.x - 640.0, outer.y - 400.0), ring.radius + Profile::kReach);
    EXPECT_NEAR(inner.a, ring.alpha * 255.0, 0.51);
    const QPointF innerUv = atlas->ring().at(-Profile::kReach, ring.width);
    EXPECT_FLOAT_EQ(inner.u, static_cast<float>(innerUv.x()));
    EXPECT_FLOAT_EQ(inner.v, static_cast<float>(innerUv.y()));
    // Inner and outer share a row, since the row depends only on the stroke width.
    EXPECT_FLOAT_EQ(outer.v, inner.v);

    // The vignette: clear at 0.35 V, black at 0.55 a at V.
    ASSERT_EQ(mesh.shade.size(), 2U * (effects::kVortexRoundSegments + 1));
    const double radius = effects::vortexRadius(frame.size);
    EXPECT_NEAR(std::hypot(mesh.shade[0].x - 640.0, mesh.shade[0].y - 400.0), 0.35 * radius, 1e-2);
    // Clear at the inner edge, so the shade begins without a visible step.
    EXPECT_EQ(mesh.shade[0].a, 0);
    EXPECT_GE(std::hypot(mesh.shade[1].x - 640.0, mesh.shade[1].y - 400.0), radius);
    // 0.55 x 0.8 x 255 = 112.2 at this strength.
    EXPECT_NEAR(mesh.shade[1].a, 0.55 * 0.8 * 255.0, 0.51);
}

// Every sprite lies apart from the others inside the image and holds what it names.
void checkVortexAtlas(const effects::VortexGlyphAtlas& atlas) {
    const double ratio = atlas.pixelRatio();
    const QImage& image = atlas.image();
    const QSizeF texels(image.size());
    std::vector<QRect> rects;
    for (int i = 0; i < 35; ++i) {
        const effects::VortexAtlasSprite& sprite = atlas.glyph(i);
        // Texture coordinates run from 0 to 1. Multiplying by the image size gives whole texels
        // again, and rounding removes the small error of the division.
        const QRect rect(qRound(sprite.uv.x() * texels.width()),
                         qRound(sprite.uv.y() * texels.height()),
                         qRound(sprite.uv.width() * texels.width()),
                         qRound(sprite.uv.height() * texels.height()));
        // Laid out afresh at the atlas's own ratio, so the cell must match it texel for texel.
        // White lets a vertex colour tint the sprite later.
        const QImage white = effects::layOutVortexGlyph(i, Qt::white, ratio);
        ASSERT_EQ(rect.size(), white.size()) << i;
        EXPECT_EQ(sprite.size, white.deviceIndependentSize()) << i;
        QImage cell = image.copy(rect);
        QImage expected = white;
        expected.setDevicePixelRatio(1.0);
        EXPECT_EQ(cell, expected) << "glyph " << i;
        rects.push_back(rect);
    }
    const effects::VortexAtlasSprite& halo = atlas.halo();
    rects.emplace_back(qRound(halo.uv.x() * texels.width()), qRound(halo.uv.y() * texels.height()),
                       qRound(halo.uv.width() * texels.width()),
                       qRound(halo.uv.height() * texels.height()));
    // 84 logical units at any ratio; the tolerance covers rounding to whole texels.
    EXPECT_NEAR(halo.size.width(), 2.0 * (16.0 + 25.0 + 1.0), 0.5);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(image.rect().contains(rects[i])) << i;
        // Starting at i + 1 compares each pair once and no sprite with itself.
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            // Apart by a margin, so filtering never reaches into a neighbour.
            EXPECT_FALSE(rects[i].adjusted(-1, -1, 1, 1).intersects(rects[j])) << i << " " << j;
        }
    }

    // The ring's profile: one row per stroke width, sampled at texel centres.
    using Profile = effects::VortexRingProfile;
    const effects::VortexRingProfile& ring = atlas.ring();
    // The profile block has a fixed number of texels, so unlike the glyphs it doesn't grow with
    // the pixel ratio.
    const QRect block(qRound(ring.uv.x() * texels.width()), qRound(ring.uv.y() * texels.height()),
                      Profile::kColumns, Profile::kRows);
    EXPECT_EQ(qRound(ring.uv.width() * texels.width()), Profile::kColumns);
    EXPECT_EQ(qRound(ring.uv.height() * texels.height()), Profile::kRows);
    for (const QRect& rect : rects) {
        EXPECT_FALSE(rect.adjusted(-1, -1, 1, 1).intersects(block));
    }
    // First and last row hold the narrowest and the widest stroke.
    for (const int row : {0, Profile::kRows - 1}) {
        const double width = row == 0 ? Profile::kMinWidth : Profile::kMaxWidth;
        for (const int column : {0, 20, 31, 32, 63}) {
            // Turns a column into a distance from the stroke's middle, from -kReach to kReach. The
            // half puts the sample at the texel's centre; without it the whole profile would sit
            // half a texel to one side.
            const double x =
                -Profile::kReach + 2.0 * Profile::kReach * (column + 0.5) / Profile::kColumns;
            const int expected =
                static_cast<int>(std::lround(255.0 * effects::blurredStrokeProfile(x, width, 6.0)));
            EXPECT_EQ(qAlpha(image.pixel(block.x() + column, block.y() + row)), expected)
                << row << " " << column;
            // The lookup has to undo that mapping. Landing on the texel's centre, a filtered read
            // returns this texel unmixed with its neighbours.
            const QPointF uv = ring.at(x, width);
            EXPECT_NEAR(uv.x() * texels.width(), block.x() + column + 0.5, 1e-6);
            EXPECT_NEAR(uv.y() * texels.height(), block.y() + row + 0.5, 1e-6);
        }
    }
    EXPECT_GT(
        qAlpha(image.pixel(block.x() + 32, block.y() + Profile::kRows - 1)),
        qAlpha(image.pixel(block.x() + 32, block.y()))); // a wider stroke is brighter in its middle
}

TEST_F(EffectsPaintTest, VortexAtlasHoldsEveryGlyphApartInWhite) {
    // The handles themselves are compared: ratios this close must share one atlas instead of each
    // building its own.
    EXPECT_EQ(effects::VortexGlyphAtlas::forPixelRatio(2.0),
              effects::VortexGlyphAtlas::forPixelRatio(2.0001)); // one per ratio
    for (const double ratio : {1.0, 2.0, 3.0}) {
        // Names the ratio in a failure, since the checks sit in a helper shared by all three.
        SCOPED_TRACE(ratio);
        checkVortexAtlas(*effects::VortexGlyphAtlas::forPixelRatio(ratio));
    }
}

TEST_F(EffectsPaintTest, ConfettiSameTriggerSamePicture) {
    const QList<QColor> colors{QColor(0xFF3366), QColor(0x33CCFF)};
    const auto pieces = effects::makeConfettiBurst(3, colors, 80);
    // The burst starts from the middle of the top edge.
    const QPointF origin(kArea.width() / 2.0, 0.0);
    const auto draw = [&](const std::vector<effects::ConfettiParticle>& set, double p) {
        return render([&](QPainter& painter) { effects::paintConfetti(painter, QSizeF(kArea), set, origin, p); },
                      kArea, 2.0);
    };
    const QImage mid = draw(pieces, 0.4);
    EXPECT_GT(paintedPixels(mid), 500);
    EXPECT_EQ(mid, draw(effects::makeConfettiBurst(3, colors, 80), 0.4));
    EXPECT_NE(mid, draw(effects::makeConfettiBurst(4, colors, 80), 0.4));
    // The fade is still 0 at the start, so nothing is painted although the pieces exist.
    EXPECT_EQ(paintedPixels(draw(pieces, 0.0)), 0);
    EXPECT_EQ(paintedPixels(draw(pieces, 0.999)), 0); // fully clear before the clock ends
}

TEST_F(EffectsPaintTest, ConfettiItemBurstsOnChangeAndHidesUnderReducedMotion) {
    JuiceConfetti confetti;
    confetti.setSize(QSizeF(kArea));
    confetti.setColors({QColor(0xFF3366)});
    // On an item made in C++ the first trigger already starts a burst; the one an element is given
    // in QML when it is created does not.
    confetti.setTrigger(3);
    EXPECT_TRUE(confetti.running());
    const auto expected = effects::makeConfettiBurst(3, {QColor(0xFF3366)}, 80);
    // Same trigger, same colours and the item's own count of 80 have to give the same pieces;
    // comparing the first and last catches a shift in the random sequence.
    ASSERT_EQ(confetti.pieces().size(), expected.size());
    EXPECT_EQ(confetti.pieces().front().velocity, expected.front().velocity);
    EXPECT_EQ(confetti.pieces().back().color, expected.back().color);

    engine::PlatformSettings::instance().setReducedMotion(true);
    confetti.setTrigger(4);
    EXPECT_TRUE(confetti.running());
    processEventsFor(300);
    // At progress 0 the picture would be empty anyway. Only with the clock under way does the
    // blank image show that reduced motion hid the burst.
    EXPECT_GT(confetti.progress(), 0.0);
    EXPECT_EQ(paintedPixels(renderItem(confetti)), 0);
}

TEST_F(EffectsPaintTest, ImpactSameSeedSamePicture) {
    const QColor gold(0xFFD469);
    const auto draw = [&](std::int64_t seed, double p) {
        // The origin is the centre of the 320 x 200 area.
        const auto frame = effects::impactBurstFrame(seed, QSizeF(kArea), QPointF(160, 100), p);
        return render([&](QPainter& painter) { effects::paintImpactBurst(painter, frame, gold); }, kArea, 2.0);
    };
    const QImage early = draw(14715, 0.3);
    EXPECT_GT(paintedPixels(early), 500);
    EXPECT_EQ(early, draw(14715, 0.3));
    // Trigger 3 gives the seed 3 x 7349 + 17 = 22064.
    EXPECT_NE(early, draw(effects::impactSeed(3), 0.3));
    EXPECT_EQ(paintedPixels(draw(14715, 1.0)), 0);
}

TEST_F(EffectsPaintTest, ImpactItemSeedsFromTriggerAndKeepsRunningOnANewDuration) {
    ImpactBurst burst;
    burst.setSize(QSizeF(kArea));
    burst.setDuration(420);
    burst.setTrigger(2);
    // 2 x 7349 + 17, the same rule as impactSeed.
    EXPECT_EQ(burst.seed(), 14715);
    EXPECT_TRUE(burst.running());
    processEventsFor(60);
    const double progress = burst.progress();
    // The elapsed time is kept and only its share changes: 60 ms are 0.14 of 420 ms but 0.08 of
    // 760 ms. No events are processed in between, so the clock has no chance to move on.
    burst.setDuration(760);
    EXPECT_TRUE(burst.running());
    EXPECT_LE(burst.progress(), progress + 1e-9); // the same time is a smaller share of a longer burst
    EXPECT_GT(paintedPixels(renderItem(burst)), 0);

    engine::PlatformSettings::instance().setReducedMotion(true);
    burst.setTrigger(3);
    processEventsFor(60);
    EXPECT_EQ(paintedPixels(renderItem(burst)), 0);
}

TEST_F(EffectsPaintTest, FirstTriggerOfAnElementIsNoBurst) {
    // Has to run before the component is loaded, or the import of Velmora.App may not find the
    // types.
    qml_register_types_Velmora_App();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Velmora.App
        Item {
            width: 320; height: 200
            property alias confetti: confetti
            property alias burst: burst
            JuiceConfetti { id: confetti; anchors.fill: parent; trigger: 5 }
            ImpactBurst { id: burst; anchors.fill: parent; trigger: 5 }
        }
    )",
                      QUrl());
    // Declared after the engine and the component, so the created tree is destroyed before either
    // of them.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* confetti = root->property("confetti").value<JuiceConfetti*>();
    auto* burst = root->property("burst").value<ImpactBurst*>();
    ASSERT_TRUE(confetti && burst);
    EXPECT_FALSE(confetti->running());
    EXPECT_TRUE(confetti->pieces().empty());
    EXPECT_FALSE(burst->running());
    // No burst has begun, so no seed has been taken from the trigger 5 set at creation.
    EXPECT_EQ(burst->seed(), 0);
    // The elements are complete now, so a change from 5 to 6 counts as a real trigger.
    confetti->setTrigger(6);
    burst->setTrigger(6);
    EXPECT_TRUE(confetti->running());
    EXPECT_TRUE(burst->running());
}

} // namespace
} // namespace velmora

TEST(SoftShadow, ShapeIsSolidInsideAndFadesOutWithinItsExtent) {
    const QColor colour(200, 40, 10);
    const double blur = 10;
    const double extent = velmora::SoftShadow::extentFor(blur);
    EXPECT_EQ(extent, 15.0);
    const QImage image = velmora::SoftShadow::render(QSizeF(120, 80), 18, blur, colour, 2.0);
    // The fade adds 15 on each side: (120 + 30) x 2 = 300 by (80 + 30) x 2 = 220 device pixels.
    ASSERT_EQ(image.size(), QSize(int((120 + 2 * extent) * 2), int((80 + 2 * extent) * 2)));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_EQ(centre.alpha(), 255);
    EXPECT_EQ(centre.red(), 200);
    EXPECT_LT(image.pixelColor(1, 1).alpha(), 3) << "the corners have faded out";
    // The edge of the shape is half covered, as a blur leaves a straight edge.
    const int edge = int(extent * 2);
    // Column 30 is where the shape's left edge lies, and half of 255 is about 128. Halfway down,
    // the rounded corners are too far off to matter.
    EXPECT_NEAR(image.pixelColor(edge, image.height() / 2).alpha(), 128, 20);
    // A shape without width gives a null image, which callers can test for.
    EXPECT_TRUE(velmora::SoftShadow::render(QSizeF(0, 10), 4, 4, colour, 1.0).isNull());
    // A translucent tint fills the middle as it does the edges.
    const QImage tinted = velmora::SoftShadow::render(QSizeF(120, 80), 18, blur, QColor(200, 40, 10, 100), 2.0);
    const QColor middle = tinted.pixelColor(tinted.width() / 2, tinted.height() / 2);
    // 24 device pixels, or 12 logical ones, inside the top edge. Comparing it with the middle
    // would show a seam if the two parts of the shadow were tinted differently.
    const QColor edgeStrip = tinted.pixelColor(tinted.width() / 2, int(extent * 2) + 24);
    EXPECT_NEAR(middle.alpha(), 100, 2);
    EXPECT_NEAR(middle.red(), 200, 3);
    EXPECT_NEAR(middle.red(), edgeStrip.red(), 3);

    // The sliced tile gives what blurring the whole shape gives.
    QImage whole(image.size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        // The block ends the painter before the blur touches the image's pixels, so the drawing is
        // finished by then.
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        // This image has a pixel ratio of 1, so the scale of 2 is applied by hand to match the
        // shadow rendered at ratio 2.
        painter.scale(2, 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(extent, extent, 120, 80), 18, 18);
    }
    // Sigma is in logical units and the blur works in device pixels, hence the factor 2.
    velmora::effects::gaussianBlur(whole, velmora::SoftShadow::sigmaFor(blur) * 2);
    int worst = 0;
    // Each third pixel both ways is enough to meet corners, edges and middle without reading the
    // whole image.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            worst = std::max(worst, std::abs(qAlpha(image.pixel(x, y)) - qAlpha(whole.pixel(x, y))));
        }
    }
    // Up to 4 steps of 255 are allowed for rounding between the two ways of blurring.
    EXPECT_LE(worst, 4);
}

TEST(SoftShadow, ShadowsOfOneShapeShareTheBlurButKeepTheirOwnColour) {
    const QImage red = velmora::SoftShadow::render(QSizeF(120, 80), 18, 10, QColor(200, 40, 10), 1.0);
    const QImage blue = velmora::SoftShadow::render(QSizeF(120, 80), 18, 10, QColor(10, 40, 200, 128), 1.0);
    ASSERT_EQ(red.size(), blue.size());
    // Well inside the shape, in the band along its top edge.
    const QColor inside = blue.pixelColor(blue.width() / 2, 40);
    EXPECT_NEAR(inside.blue(), 200, 2);
    EXPECT_NEAR(inside.alpha(), 128, 1);
    int worst = 0;
    for (int y = 0; y < red.height(); y += 2) {
        for (int x = 0; x < red.width(); x += 2) {
            // Scales the opaque shadow's alpha to the other colour's strength: full cover, 255,
            // becomes 128, and the half covered edge about 64. If the blur's shape depended on the
            // colour, the two fades would drift apart here.
            const int halfRed = qAlpha(red.pixel(x, y)) * 128 / 255;
            worst = std::max(worst, std::abs(halfRed - qAlpha(blue.pixel(x, y))));
        }
    }
    EXPECT_LE(worst, 2) << "the same fade, at the colour's own strength";
}
