/*
 * Checks the wheel's face from label text to the texture on its slices. Label tests pin how text
 * is shortened for a given slice count, and layout tests pin radii, angles and font sizes, which
 * scale with the image. Painter tests then render whole faces and probe pixels at those same
 * places, such as the label at 0.61 of the radius, so a change to the layout's proportions must be
 * matched in the probes. The last test walks one resource holder through sizing, materials,
 * overlapping builds, invalidation and closing; its steps depend on the state left by earlier
 * ones.
 */
#include "app/wheel/wheel_face_label.h"
#include "app/wheel/wheel_face_layout.h"
#include "app/wheel/wheel_face_painter.h"
#include "app/wheel/wheel_face_resources.h"
#include "scene3d/materials/mesh_phong_material.h"
#include "scene3d/textures/texture.h"

#include <QImage>

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace velmora {
namespace {

TEST(WheelFaceLabel, DropsALeadingVerbPhraseOnlyFromLongLabels) {
    struct Case {
        const char* label;
        const char* concise;
    };
    // The rows straddle the length limit: "Visit a museum" has 14 characters and stays, "Take a
    // nap now!" has 15 and loses "Take a". Surrounding blanks don't count: the last row is 15
    // characters raw but 9 once trimmed, so it keeps its verb. What remains starts with a capital.
    const Case cases[] = {
        {"Visit a museum", "Visit a museum"},                 // 14 characters: kept
        {"Visit a science museum", "Science museum"},
        {"go to THE old lighthouse", "Old lighthouse"},       // any case
        {"Attend a comedy club open mic", "Comedy club open mic"},
        {"Check out a pub", "A pub"},
        {"Take a nap now!", "Nap now!"},
        {"  Try a sip    ", "Try a sip"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WheelFaceLabel::concise(QString::fromUtf8(c.label)), QString::fromUtf8(c.concise))
            << c.label;
    }
    // Fewer than four characters would remain: the label stays.
    EXPECT_EQ(WheelFaceLabel::concise("Visit the abc"), "Visit the abc");
    // The 18 characters are over the limit and "abc, too" leaves 8, so the phrase goes.
    // Punctuation counts towards what remains.
    EXPECT_EQ(WheelFaceLabel::concise("Visit the abc, too"), "Abc, too");
    EXPECT_EQ(WheelFaceLabel::concise("Visit the Zoo!!!!!!"), "Zoo!!!!!!");
}

TEST(WheelFaceLabel, CutsToTheSliceLimitByWordsOrByCharacters) {
    // The verb phrase goes first, leaving 20 characters, still over the limit of 16 for 5 slices.
    // "Comedy club open" is exactly 16, and the ellipsis comes on top of that.
    EXPECT_EQ(WheelFaceLabel::forFace("Attend a comedy club open mic", 5), "Comedy club open\u2026");
    EXPECT_EQ(WheelFaceLabel::forFace("Observation Deck/Skyscraper view", 3), "Observation Deck\u2026");
    // With no word break to cut at, characters are cut instead: 7 letters plus the ellipsis make
    // up the limit of 8.
    EXPECT_EQ(WheelFaceLabel::forFace("Supercalifragilistic", 13), "Superca\u2026");
    EXPECT_EQ(WheelFaceLabel::forFace("a   b\tc", 2), "a b c");
    // "Hall of fame" has 12 characters: it fits the 13 allowed for 8 slices and needs no ellipsis.
    // With 13 slices the limit is 8, so only "Hall of" survives.
    EXPECT_EQ(WheelFaceLabel::forFace("Go to a hall of fame", 8), "Hall of fame");
    EXPECT_EQ(WheelFaceLabel::forFace("Go to a hall of fame", 13), "Hall of\u2026");
    // The counts sit on both sides of each step: 6 and 7, 8 and 9, 12 and 13. The length check
    // allows one more than the limit because a cut between words can keep the full limit and then
    // add the ellipsis.
    const int limits[][2] = {{2, 16}, {6, 16}, {7, 13}, {8, 13}, {9, 10}, {12, 10}, {13, 8}, {32, 8}};
    for (const auto& [n, limit] : limits) {
        EXPECT_EQ(WheelFaceLabel::limitFor(n), limit) << n;
        EXPECT_LE(WheelFaceLabel::forFace("The quick brown fox jumps over", n).size(), limit + 1) << n;
    }
    // An emoji at the cut is not split.
    const QString cut = WheelFaceLabel::forFace(QStringLiteral("abcdefg\U0001F355xyz"), 13);
    // The final unit is the ellipsis, so size - 2 is the last one kept. The emoji takes the 8th
    // and 9th UTF-16 units, right across the limit of 8; a high surrogate here would mean its
    // second half was lost.
    EXPECT_FALSE(cut.at(cut.size() - 2).isHighSurrogate());
}

TEST(WheelFaceLayout, LabelsTurnRadialFromSevenAndShrinkToOneLineFromThirteen) {
    const WheelFaceLayout two = WheelFaceLayout::forCount(2, 1024);
    EXPECT_FALSE(two.radial);
    EXPECT_EQ(two.maxLines, 2);
    // Distances are fractions of the disc's radius, half the image size: 512 for a 1024 image,
    // 1024 for a 2048 one. Font sizes scale with the image too, hence the factor 2.0 below.
    EXPECT_DOUBLE_EQ(two.labelRadius, 0.61 * 512);
    EXPECT_DOUBLE_EQ(two.badgeDistance, 0.255 * 512);
    const WheelFaceLayout seven = WheelFaceLayout::forCount(7, 1024);
    EXPECT_TRUE(seven.radial);
    EXPECT_DOUBLE_EQ(seven.maxLabelWidth, 0.54 * 512);
    const WheelFaceLayout thirteen = WheelFaceLayout::forCount(13, 2048);
    EXPECT_EQ(thirteen.maxLines, 1);
    EXPECT_DOUBLE_EQ(thirteen.badgeDistance, 0.275 * 1024);
    EXPECT_DOUBLE_EQ(thirteen.baseFontSize, 37 * 2.0);
    EXPECT_DOUBLE_EQ(WheelFaceLayout::forCount(21, 1024).badgeRadius, 12);
    // Slice 0 is centred straight up; slice 1 of 4 lies to the left.
    const WheelFaceLayout four = WheelFaceLayout::forCount(4, 1024);
    // Angles follow image coordinates, where y grows downwards, so a sine of -1 points up. Indices
    // run counter-clockwise: with 4 slices, slice 1 is a quarter turn to the left and slice 3 lies
    // to the right. The tolerance absorbs the rounding of pi.
    EXPECT_NEAR(std::sin(four.centerAngle(0)), -1.0, 1e-12);
    EXPECT_NEAR(std::cos(four.centerAngle(1)), -1.0, 1e-12);
    EXPECT_TRUE(four.flipped(1));
    EXPECT_FALSE(four.flipped(3));
}

TEST(WheelFacePainter, FittedLabelsStayInsideTheirBox) {
    // The counts cover labels set across the slice (2, 5), radial ones (8, 12) and radial ones
    // held to a single line (16, 32).
    for (int n : {2, 5, 8, 12, 16, 32}) {
        const WheelFaceLayout layout = WheelFaceLayout::forCount(n, 1024);
        for (const QString& label : {QStringLiteral("Comedy club open\u2026"), QStringLiteral("Pizza"),
                                     QStringLiteral("Supercalifragilistic"), QStringLiteral("Tacos \U0001F32E")}) {
            const WheelFacePainter::FittedLabel fitted = WheelFacePainter::fitLabel(label, layout);
            EXPECT_LE(fitted.lines.size(), layout.maxLines) << n;
            EXPECT_GT(fitted.fontSize, 0.2 * layout.baseFontSize) << n;
            EXPECT_LE(fitted.fontSize, layout.baseFontSize) << n;
            // Shrinking stops somewhere above 0.2 of the base size, even if the label is still too
            // big. The box is therefore only enforced for labels that ended clearly above that
            // floor, with half a pixel of slack.
            if (fitted.fontSize > 0.23 * layout.baseFontSize) {
                EXPECT_LE(fitted.width, layout.maxLabelWidth + 0.5) << n << " " << label.toStdString();
                EXPECT_LE(fitted.height, layout.maxLabelHeight + 0.5) << n << " " << label.toStdString();
            }
        }
    }
}

// Probes the painted picture along a slice's centre ray.
QColor at(const QImage& image, double angle, double fraction) {
    // The sine is added, not subtracted, so -pi/2 probes upwards. In a 512 image that angle with
    // fraction 0.61 reads pixel (256, 100). Keep the fraction below 1: at angle 0 a fraction of 1
    // gives x = width, one past the last column.
    const double r = image.width() / 2.0;
    const int x = static_cast<int>(std::lround(r + std::cos(angle) * r * fraction));
    const int y = static_cast<int>(std::lround(r + std::sin(angle) * r * fraction));
    return image.pixelColor(x, y);
}

// Compares red, green and blue separately and leaves alpha out, so transparency needs its own
// check.
bool near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(WheelFacePainter, TwoSlicesFillTheUpperAndLowerHalfWithLabelsAcrossTheirMiddle) {
    const QList<QColor> colors{QColor(0x20, 0x60, 0xE0), QColor(0xE0, 0x30, 0x40)};
    const QImage face = WheelFacePainter::paint(colors, {"Up", "Down"}, 512);
    ASSERT_EQ(face.size(), QSize(512, 512));
    // Each of the two slices reaches pi/2, about 1.57 radians, to either side of its centre ray.
    // Probing 0.9 off that ray misses the label and still keeps about 0.67 from the boundary.
    const double up = -std::numbers::pi / 2;
    const double down = std::numbers::pi / 2;
    // Away from labels and badges: the adjusted slice colours.
    EXPECT_TRUE(near(at(face, up + 0.9, 0.85), WheelFacePainter::sliceFill(colors[0])));
    EXPECT_TRUE(near(at(face, down - 0.9, 0.85), WheelFacePainter::sliceFill(colors[1])));
    // The boundary runs along the horizontal diameter, stroked in gold.
    const QColor edge = face.pixelColor(480, 256);
    // Neither slice colour as passed in could pass for gold: the blue one has a red value of 32,
    // the red one a green value of 48.
    EXPECT_GT(edge.red(), 180);
    EXPECT_GT(edge.green(), 150);
    EXPECT_LT(edge.blue(), 140);
    // Outside the disc nothing is painted.
    EXPECT_EQ(face.pixelColor(4, 4).alpha(), 0);
    // The label sits centred at 0.61 R: white fill or its dark outline there.
    int lit = 0;
    for (int dx = -30; dx <= 30; ++dx) {
        const QColor c = face.pixelColor(256 + dx, static_cast<int>(256 - 0.61 * 256));
        lit += c.lightness() > 235 ? 1 : 0;
    }
    EXPECT_GT(lit, 4);
}

TEST(WheelFacePainter, EmojiAreDrawnInColour) {
    // Grey slices: any saturated pixel around the label comes from the colour emoji font.
    const QList<QColor> grey{QColor(90, 90, 90), QColor(70, 70, 70)};
    const QImage face = WheelFacePainter::paint(grey, {QStringLiteral("\U0001F32E\U0001F32E"), "B"}, 512);
    int coloured = 0;
    const int cy = static_cast<int>(256 - 0.61 * 256);
    // The box covers rows 69 to 129, well clear of the boundary at row 256, whose gold stroke
    // could otherwise count as coloured.
    for (int y = cy - 30; y <= cy + 30; ++y) {
        for (int x = 256 - 60; x <= 256 + 60; ++x) {
            const QColor c = face.pixelColor(x, y);
            // The value test drops dark pixels such as the outline's, since a nearly black pixel
            // can still have a high HSV saturation.
            coloured += c.hsvSaturation() > 120 && c.value() > 120 ? 1 : 0;
        }
    }
    EXPECT_GT(coloured, 100);
}

TEST(WheelFacePainter, EverySliceOfThirtyTwoShowsItsColourAndBadge) {
    QList<QColor> colors;
    for (int i = 0; i < 32; ++i) {
        // Steps of 37 degrees give all 32 slices different hues and keep neighbours far apart, so
        // a face painted one slice off fails.
        colors << QColor::fromHsv((i * 37) % 360, 160, 200);
    }
    QStringList labels;
    for (int i = 0; i < 32; ++i) {
        labels << QStringLiteral("Op %1").arg(i);
    }
    const QImage face = WheelFacePainter::paint(colors, labels, 1024);
    const WheelFaceLayout layout = WheelFaceLayout::forCount(32, 1024);
    for (int i = 0; i < 32; ++i) {
        const double a = layout.centerAngle(i);
        // Between the badge and the label's inner end (radial labels of the
        // right half start at 0.3 R).
        EXPECT_TRUE(near(at(face, a, 0.96), WheelFacePainter::sliceFill(colors[i]), 4)) << i;
        // The badge disc is dark.
        const QColor badge = at(face, a + 0.3 * layout.sliceAngle, 0.275);
        // The probe lies about 8 pixels beside the badge's centre and may hit the disc or
        // something light on it. A slice colour as passed in has a lightness near 137, between the
        // two bounds, so a missing badge would show.
        EXPECT_TRUE(badge.lightness() < 60 || badge.lightness() > 200) << i;
    }
}

TEST(WheelFaceResources, OnlyTheCurrentBuildAppliesAndReplacedResourcesRetireLater) {
    std::vector<std::function<void()>> retired;
    WheelFaceResources face([&](std::function<void()> release) { retired.push_back(std::move(release)); });
    // Both arguments must be large enough for the 2048 texture: 699 beside 2.0 falls short, and so
    // does 1.49 beside 1000.
    EXPECT_EQ(WheelFaceResources::sizeFor(2.0, 800), 2048);
    EXPECT_EQ(WheelFaceResources::sizeFor(2.0, 699), 1024);
    EXPECT_EQ(WheelFaceResources::sizeFor(1.49, 1000), 1024);
    // True reports that the size changed; asking for the same size again gives false.
    EXPECT_TRUE(face.resolveSize(1024));
    EXPECT_FALSE(face.resolveSize(1024));

    face.prepareMaterials({QColor(0x80FF0000u), QColor(Qt::blue)});
    ASSERT_EQ(face.materialCount(), 2);
    EXPECT_EQ(face.material(0)->color, scene3d::Color(0xFF0000u)); // alpha dropped
    EXPECT_EQ(face.material(0)->map, nullptr);
    EXPECT_TRUE(face.material(0)->flatShading);

    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    // The number is taken before the picture is delivered, which lets a late result be told apart
    // from the newest build.
    const int first = face.beginBuild();
    const int second = face.beginBuild();
    EXPECT_FALSE(face.apply(first, picture)); // overtaken by the second build
    EXPECT_EQ(face.texture(), nullptr);
    EXPECT_TRUE(face.apply(second, picture));
    ASSERT_NE(face.texture(), nullptr);
    EXPECT_EQ(face.material(1)->map, face.texture());
    // The slice colours now come from the picture, so the plain colour set by prepareMaterials
    // gives way to white.
    EXPECT_EQ(face.material(1)->color, scene3d::Color(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(face.texture()->anisotropy, 4);
    EXPECT_EQ(face.texture()->data()[1], 0xFF); // green, top row first

    const auto texture = face.texture();
    // Earlier steps may have retired something already, so the count is compared with this value
    // rather than with zero.
    const std::size_t before = retired.size();
    face.invalidateTexture();
    EXPECT_EQ(face.texture(), nullptr);
    ASSERT_EQ(retired.size(), before + 1);
    // Read after the invalidation and before the release runs: the increase below proves that the
    // queued callback does the disposing.
    const auto disposed = texture->disposeVersion();
    retired.back()();
    EXPECT_GT(texture->disposeVersion(), disposed);

    // This is the newest build, so being overtaken can't explain the refusal below; only close()
    // can.
    const int late = face.beginBuild();
    face.close();
    EXPECT_FALSE(face.apply(late, picture)); // closing drops a build in flight
    EXPECT_EQ(face.materialCount(), 0);
}

} // namespace
} // namespace velmora
