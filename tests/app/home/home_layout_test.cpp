/*
 * Checks the arithmetic behind the home page without a window: how an area is split into a card
 * grid, which size tier a card gets from its height, when the app bar switches to its menu, and
 * how card colours mix with the theme. Most cases sit just below, on or just above a limit, so
 * moving a limit or changing which side includes it makes a row fail.
 */
#include "app/app_theme.h"
#include "app/home/home_card.h"
#include "app/home/home_grid_layout.h"

#include <gtest/gtest.h>

using velmora::HomeCardMetrics;
using velmora::HomeGridLayout;

namespace {

struct GridCase {
    double width;
    double height;
    int columns;
    int rows;
    double spacing;
};

class HomeGrid : public ::testing::TestWithParam<GridCase> {};

// The eight cards go into 4 x 2 when the width is at least 820 or more than 1.35 times the height,
// and into 2 x 4 otherwise. The gap is 10 below a height of 640 and 14 from there on.
TEST_P(HomeGrid, ColumnsRowsAndSpacingFollowTheArea) {
    const GridCase& c = GetParam();
    const HomeGridLayout layout = HomeGridLayout::compute(c.width, c.height);
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.spacing, c.spacing);
    // The cards and their gaps fill the area exactly: no scrolling, no slack.
    EXPECT_DOUBLE_EQ(layout.cardWidth * layout.columns + layout.spacing * (layout.columns - 1), c.width);
    // There is one gap fewer than there are rows. For 600 x 700 the three gaps take 42, leaving
    // 658 or 164.5 per card; across, one gap of 14 leaves 293 per card.
    EXPECT_DOUBLE_EQ(layout.cardHeight * layout.rows + layout.spacing * (layout.rows - 1), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, HomeGrid,
    ::testing::Values(GridCase{900, 700, 4, 2, 14},   // wide enough on its own
                      GridCase{600, 700, 2, 4, 14},   // portrait
                      GridCase{500, 300, 4, 2, 10},   // 500 > 1.35 x 300
                      GridCase{819, 700, 2, 4, 14},   // just below 820 and not wide
                      GridCase{820, 700, 4, 2, 14},   // 820 counts
                      GridCase{540, 400, 2, 4, 10},   // exactly 1.35 x h is not wider
                      GridCase{541, 400, 4, 2, 10},
                      GridCase{1248, 620, 4, 2, 10},  // spacing 10 below 640
                      GridCase{1248, 639, 4, 2, 10},
                      GridCase{1248, 640, 4, 2, 14}));

// Taking the gaps from an area already below zero would give negative cards, so the sizes stop at
// 0.
TEST(HomeGridLayout, NegativeAreaGivesEmptyCards) {
    const HomeGridLayout layout = HomeGridLayout::compute(-10, -5);
    EXPECT_EQ(layout.cardWidth, 0);
    EXPECT_EQ(layout.cardHeight, 0);
}

struct MetricsCase {
    double height;
    double padding;
    double verticalPadding;
    double badge;
    double emoji;
    double title;
    bool subtitle;
    double shadowOffset;
    double shadowBlur;
    double infoIcon;
};

class CardMetrics : public ::testing::TestWithParam<MetricsCase> {};

// The tiers change at heights 108 and 150, and both limits belong to the larger tier.
TEST_P(CardMetrics, SizeTierFollowsCardHeight) {
    const MetricsCase& c = GetParam();
    const HomeCardMetrics m = HomeCardMetrics::forHeight(c.height);
    EXPECT_EQ(m.padding, c.padding);
    EXPECT_EQ(m.verticalPadding, c.verticalPadding);
    EXPECT_EQ(m.badgeSize, c.badge);
    EXPECT_EQ(m.emojiSize, c.emoji);
    EXPECT_EQ(m.titleSize, c.title);
    EXPECT_EQ(m.showSubtitle, c.subtitle);
    EXPECT_EQ(m.shadowOffset, c.shadowOffset);
    EXPECT_EQ(m.shadowBlur, c.shadowBlur);
    EXPECT_EQ(m.infoIconSize, c.infoIcon);
    // The watermark has no tiers and grows with the card: a height of 150 gives 108.
    EXPECT_DOUBLE_EQ(m.watermarkSize, c.height * 0.72);
}

// The row for 149.9 shows that the height is not rounded up into the next tier. Shadow and info
// icon change only at 150, while the subtitle already appears at 108.
INSTANTIATE_TEST_SUITE_P(Tiers, CardMetrics,
                         ::testing::Values(MetricsCase{107, 8, 5, 34, 18, 14, false, 5, 10, 18},
                                           MetricsCase{108, 12, 9, 44, 24, 17, true, 5, 10, 18},
                                           MetricsCase{149.9, 12, 9, 44, 24, 17, true, 5, 10, 18},
                                           MetricsCase{150, 16, 16, 54, 30, 20, true, 8, 14, 20}));

TEST(HomeUsesMoreMenu, BelowFourHundredTwenty) {
    EXPECT_TRUE(velmora::homeUsesMoreMenu(419));
    // A fractional width just under the limit still gets the menu, so the value must not be
    // rounded first.
    EXPECT_TRUE(velmora::homeUsesMoreMenu(419.9));
    EXPECT_FALSE(velmora::homeUsesMoreMenu(420));
}

TEST(HomeCards, EightCardsInGridOrder) {
    const auto& cards = velmora::homeCards();
    ASSERT_EQ(cards.size(), 8u);
    const QStringList titles{"Coin Flip", "Vedi & Direra", "Wheel", "Adventure",
                             "Dice", "Duel", "Bracket", "Time Wasters"};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].title, titles[static_cast<qsizetype>(i)]);
    }
    // The second code point is a variation selector that asks for the coloured emoji form; it is
    // part of the stored text and must not be trimmed.
    EXPECT_EQ(cards[1].emoji, QStringLiteral("\u270D\uFE0F"));
}

TEST(HomeCardTint, BlendsCardColoursTowardsTheTheme) {
    const QColor primary(0xE0, 0x80, 0x50);
    const QColor secondary(0x90, 0x50, 0x90);
    const QColor tertiary(0xC0, 0x70, 0x70);
    const auto& coin = velmora::homeCards().front();
    const auto tint = velmora::HomeCardTint::of(coin, primary, secondary, tertiary);

    // Expected values come from the same mix function, so this pins the weights, partners and
    // alphas rather than the mixing itself. End and shadow start from the same card colour but use
    // different theme colours.
    QColor start = velmora::AppTheme::mix(QColor::fromRgba(0xFFFFA000), primary, 0.28);
    start.setAlphaF(0.88f);
    QColor end = velmora::AppTheme::mix(QColor::fromRgba(0xFFE65100), secondary, 0.34);
    end.setAlphaF(0.95f);
    QColor shadow = velmora::AppTheme::mix(QColor::fromRgba(0xFFE65100), tertiary, 0.45);
    shadow.setAlphaF(0.32f);
    EXPECT_EQ(tint.start, start);
    EXPECT_EQ(tint.end, end);
    EXPECT_EQ(tint.shadow, shadow);
}

TEST(HomeCardTint, WheelCardTakesTheSchemeColours) {
    // Three clearly different colours, so that taking the wrong one of them shows.
    const QColor primary(10, 200, 30);
    const QColor secondary(200, 10, 30);
    const QColor tertiary(30, 10, 200);
    const auto& wheel = velmora::homeCards().at(2);
    const auto tint = velmora::HomeCardTint::of(wheel, primary, secondary, tertiary);
    // The first end is primary blended with itself: primary.
    EXPECT_EQ(tint.start.rgb(), primary.rgb());
    QColor end = velmora::AppTheme::mix(tertiary, secondary, 0.34);
    // rgb() leaves out the alpha that the tint carries, so only the colour channels are compared.
    EXPECT_EQ(tint.end.rgb(), end.rgb());
}

} // namespace
