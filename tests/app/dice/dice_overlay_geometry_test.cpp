/*
 * Checks the numbers behind the dice overlay: a seeded swirl of glyphs, a jackpot ring with its
 * burst, falling rain columns and the storm intensity of a room. The tests call static functions
 * with fixed arena sizes, seeds and colours and inspect the returned values, so nothing is drawn
 * and no state passes from one test to the next. Equal inputs must give equal glyphs, and an arena
 * without area or an intensity near zero must give none.
 */
#include "app/dice/dice_overlay_geometry.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora {
namespace {

const QSizeF kArena(800, 500);

TEST(DiceOverlayGeometryTest, SwirlCountFollowsTheIntensity) {
    EXPECT_EQ(DiceOverlayGeometry::swirlCount(1.0), 26);
    // The count does not shrink in proportion to the intensity: a fifth of full strength still
    // gives 15 of the 26 glyphs, while 0.001 gives none at all.
    EXPECT_EQ(DiceOverlayGeometry::swirlCount(0.2), 15);
    EXPECT_EQ(DiceOverlayGeometry::swirlCount(0.001), 0);
    EXPECT_EQ(DiceOverlayGeometry::swirlCount(7.0), 26) << "clamped to 1";
    EXPECT_TRUE(DiceOverlayGeometry::swirl(kArena, 0.001, 0.3, {}, 5, QStringLiteral("table")).empty());
    // A width of zero alone is enough for an empty swirl, even at full intensity.
    EXPECT_TRUE(DiceOverlayGeometry::swirl(QSizeF(0, 500), 1.0, 0.3, {}, 5, QStringLiteral("table")).empty());
}

TEST(DiceOverlayGeometryTest, SwirlIsSeededAndUsesTheRoomsGlyphs) {
    const auto a = DiceOverlayGeometry::swirl(kArena, 1.0, 0.3, {}, 42, QStringLiteral("table"));
    const auto b = DiceOverlayGeometry::swirl(kArena, 1.0, 0.3, {}, 42, QStringLiteral("table"));
    const auto other = DiceOverlayGeometry::swirl(kArena, 1.0, 0.3, {}, 43, QStringLiteral("table"));
    ASSERT_EQ(a.size(), 26u);
    EXPECT_EQ(a[5].position, b[5].position);
    EXPECT_NE(a[5].position, other[5].position);
    EXPECT_EQ(a[0].text, QStringLiteral("\u2680"));
    // Index 7 shows the second die face and index 0 the first, as a cycle through six faces gives:
    // 7 % 6 = 1.
    EXPECT_EQ(a[7].text, QStringLiteral("\u2681"));
    for (const auto& glyph : a) {
        // The mask drops the alpha byte, so a glyph may be translucent and still count as white.
        EXPECT_EQ(glyph.argb & 0x00FFFFFF, 0x00FFFFFFu) << "white without colours";
        EXPECT_FALSE(glyph.banknote);
    }
    const auto street = DiceOverlayGeometry::swirl(kArena, 0.5, 0.0, {0xFFB9FF4A, 0xFFE6D69F}, 1,
                                                   QStringLiteral("street_cash"));
    for (std::size_t i = 0; i < street.size(); ++i) {
        // Banknotes fall on indices 0, 3, 6 and so on, while the two colours alternate by even and
        // odd index. Glyph 3 is therefore a banknote in the second colour.
        EXPECT_EQ(street[i].banknote, i % 3 == 0) << i;
        EXPECT_EQ(street[i].argb & 0x00FFFFFF, (i % 2 == 0 ? 0xFFB9FF4Au : 0xFFE6D69Fu) & 0x00FFFFFF);
    }
    const auto cyber = DiceOverlayGeometry::swirl(kArena, 0.5, 0.0, {}, 1, QStringLiteral("cyber_rolls"));
    EXPECT_EQ(cyber[3].text, QStringLiteral(">"));
}

TEST(DiceOverlayGeometryTest, JackpotRingOfFourFiveSix) {
    QRectF ring;
    double width = 0;
    quint32 argb = 0;
    // The glyph list is the return value; the ring's rectangle, line width and colour come back
    // through the three pointers.
    const auto glyphs = DiceOverlayGeometry::jackpot(kArena, 0.5, {0xFF000000}, &ring, &width, &argb);
    ASSERT_EQ(glyphs.size(), 28u);
    EXPECT_EQ(glyphs[0].text, QStringLiteral("4"));
    EXPECT_EQ(glyphs[2].text, QStringLiteral("6"));
    EXPECT_EQ(glyphs[3].text, QStringLiteral("\u2726"));
    // The star stays white although the only colour handed in is black.
    EXPECT_EQ(glyphs[3].argb & 0x00FFFFFF, 0x00FFFFFFu);
    EXPECT_DOUBLE_EQ(width, 8.0) << "full glow at the middle of the burst";
    EXPECT_NEAR(ring.center().x(), 400, 1e-9);
    // The ring is centred across the arena but sits above its middle: 225 is 0.45 of the height of
    // 500.
    EXPECT_NEAR(ring.center().y(), 225, 1e-9);
    EXPECT_NEAR(ring.width(), 592 * 0.81, 1e-9);
}

TEST(DiceOverlayGeometryTest, RainColumnsAndLevels) {
    EXPECT_EQ(DiceOverlayGeometry::rainColumns(176), 8);
    // The other two widths fit one column per 22 units (176 / 22 = 8, 440 / 22 = 20). At 1000 that
    // would be 45, so the cap of 34 applies.
    EXPECT_EQ(DiceOverlayGeometry::rainColumns(1000), 34);
    EXPECT_EQ(DiceOverlayGeometry::rainColumns(440), 20);
    const auto rain = DiceOverlayGeometry::rain(kArena, 0.37);
    ASSERT_FALSE(rain.empty());
    std::set<QString> glyphs;
    for (const auto& glyph : rain) {
        EXPECT_GE(glyph.level, 1);
        EXPECT_LE(glyph.level, 7);
        // For this arena the dim zone spans x from 176 to 624 and y below the line at 140, down to
        // the bottom edge.
        const bool middle = glyph.position.x() > 0.22 * 800 && glyph.position.x() < 0.78 * 800 &&
                            glyph.position.y() > 0.28 * 500;
        if (middle) {
            EXPECT_LE(glyph.level, 2) << "dim where the dice lie";
        }
        // A glyph may start up to 18 units above the arena, so it can slide in from the top edge.
        EXPECT_GE(glyph.position.y(), -18.0);
        EXPECT_LE(glyph.position.y(), 500.0);
        glyphs.insert(glyph.text);
    }
    EXPECT_GT(glyphs.size(), 3u);
    EXPECT_TRUE(DiceOverlayGeometry::rain(QSizeF(), 0.37).empty());
}

TEST(DiceOverlayGeometryTest, StormIntensityPerRoom) {
    const QString table = QStringLiteral("table");
    const QString street = QStringLiteral("street_cash");
    EXPECT_DOUBLE_EQ(DiceOverlayGeometry::stormIntensity(table, false, false, 0, true, 0.73), 0.0);
    // The table stays calm up to 0.73 and then jumps straight to 0.22 instead of rising from zero.
    EXPECT_DOUBLE_EQ(DiceOverlayGeometry::stormIntensity(table, false, false, 0, true, 0.74), 0.22);
    EXPECT_DOUBLE_EQ(DiceOverlayGeometry::stormIntensity(table, false, false, 0, true, 1.0), 1.0);
    // The table ignores the first flag and value pair even at 1.0, whereas the street room answers
    // to it in the next check.
    EXPECT_DOUBLE_EQ(DiceOverlayGeometry::stormIntensity(table, false, true, 1.0, false, 0), 0.0);
    EXPECT_DOUBLE_EQ(DiceOverlayGeometry::stormIntensity(street, false, true, 0.5, false, 0), 0.48);
    EXPECT_DOUBLE_EQ(DiceOverlayGeometry::stormIntensity(street, false, false, 0, true, 0.25), 0.32);
    EXPECT_DOUBLE_EQ(DiceOverlayGeometry::stormIntensity(street, false, false, 0, false, 0.25), 0.0);
    // The first flag overrules everything: both pairs are at full strength and the result is still
    // zero.
    EXPECT_DOUBLE_EQ(DiceOverlayGeometry::stormIntensity(street, true, true, 1.0, true, 1.0), 0.0);
    // An empty list is a valid answer, and the swirl then draws in white.
    EXPECT_EQ(DiceOverlayGeometry::roomGlyphColors(table), QList<quint32>{});
    EXPECT_EQ(DiceOverlayGeometry::roomGlyphColors(QStringLiteral("cyber_rolls")),
              (QList<quint32>{0xFF42EF96, 0xFF3CF2FF, 0xFFB8FFDF}));
}

} // namespace
} // namespace velmora
