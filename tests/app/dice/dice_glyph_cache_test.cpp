#include "app/dice/dice_glyph_cache.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DiceGlyphCache, KeysRoundSizesToEvenAndOpacitiesToSixteenSteps) {
    struct Case {
        double size;
        quint32 argb;
        int pixelSize;
        quint32 keyArgb;
    } const cases[] = {
        {13.0, 0xFF102030u, 14, 0xFF102030u}, // 13 / 2 = 6.5 rounds up
        {12.9, 0x80102030u, 12, 0x88102030u}, // 128 / 255 * 15 = 7.53 -> 8 steps
        {0.4, 0x07FFFFFFu, 2, 0x00FFFFFFu},   // never under 2 pixels; 7 / 255 rounds to none
        {44.9, 0x01000000u, 44, 0x00000000u},
    };
    for (const Case& c : cases) {
        const auto key = DiceGlyphCache::keyFor(QStringLiteral("⚂"), c.size, c.argb);
        EXPECT_EQ(key.pixelSize, c.pixelSize) << c.size;
        EXPECT_EQ(key.argb, c.keyArgb) << std::hex << c.argb;
    }
    // Near colours and sizes share one entry.
    EXPECT_EQ(DiceGlyphCache::keyFor(QStringLiteral("$"), 21.2, 0xBCFF0000u),
              DiceGlyphCache::keyFor(QStringLiteral("$"), 22.8, 0xC0FF0000u));
}

TEST(DiceGlyphCache, LaysOutOnceAndDropsTheOldestWhenFull) {
    DiceGlyphCache cache;
    const auto key = [](int i) { return DiceGlyphCache::keyFor(QString::number(i % 10), 2 + 2 * (i / 10), 0xFFFFFFFFu); };
    const QImage& first = cache.glyph(key(0));
    EXPECT_FALSE(first.isNull());
    EXPECT_DOUBLE_EQ(first.devicePixelRatio(), 2.0);
    for (int i = 1; i < DiceGlyphCache::kCapacity; ++i) {
        cache.glyph(key(i));
    }
    EXPECT_EQ(cache.size(), DiceGlyphCache::kCapacity);
    EXPECT_EQ(cache.layouts(), DiceGlyphCache::kCapacity);
    // A hit lays nothing out and does not make the entry younger.
    cache.glyph(key(0));
    EXPECT_EQ(cache.layouts(), DiceGlyphCache::kCapacity);

    cache.glyph(key(DiceGlyphCache::kCapacity));
    EXPECT_EQ(cache.size(), DiceGlyphCache::kCapacity);
    EXPECT_FALSE(cache.contains(key(0))); // the oldest went, though it was just read
    EXPECT_TRUE(cache.contains(key(1)));
    EXPECT_TRUE(cache.contains(key(DiceGlyphCache::kCapacity)));

    cache.glyph(key(0)); // back in: laid out again, and now 1 is the oldest
    EXPECT_EQ(cache.layouts(), DiceGlyphCache::kCapacity + 2);
    EXPECT_FALSE(cache.contains(key(1)));
    EXPECT_EQ(cache.size(), DiceGlyphCache::kCapacity);
}

} // namespace
} // namespace velmora
