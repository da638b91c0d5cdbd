/*
 * Checks the hub grid's column choice as a table of sizes run through one parameterized test, and
 * the tile list by spot checks on its texts and colours. No widget or fixture state is needed.
 */
#include "app/minigames/hub/time_wasters_layout.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct GridCase {
    double width;
    double height;
    int columns;
    double rowHeight;
};

class TimeWastersGridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(TimeWastersGridTest, PicksColumnsFromWidthAndAspect) {
    const GridCase& c = GetParam();
    const TimeWastersGrid grid = TimeWastersGrid::of(c.width, c.height);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_EQ(grid.rowHeight, c.rowHeight);
}

// Below 720 the width must be more than 1.25 times the height for two columns: 719 / 575.2 is
// exactly 1.25 and stays at one, 719 / 575 is about 1.2504 and gets two. The row height goes with
// the column count, 122 for two and 118 for one.
INSTANTIATE_TEST_SUITE_P(Thresholds, TimeWastersGridTest,
                         ::testing::Values(GridCase{720, 2000, 2, 122},  // 720 wide: always two
                                           GridCase{719, 600, 1, 118},   // 1.198 x as wide
                                           GridCase{719, 575.2, 1, 118}, // exactly 1.25 x
                                           GridCase{719, 575, 2, 122},   // just over 1.25 x
                                           GridCase{400, 800, 1, 118}));

TEST(TimeWasterTilesTest, FourTilesInTheirFixedOrder) {
    const auto& tiles = timeWasterTiles();
    EXPECT_EQ(tiles[0].title, "Ostrelle");
    EXPECT_EQ(tiles[1].title, "Lucky Ladder");
    EXPECT_EQ(tiles[2].title, "Quest Roll");
    EXPECT_EQ(tiles[3].title, "Match Cache");
    EXPECT_EQ(tiles[2].emoji, QString::fromUtf8("\xF0\x9F\x97\x9D\xEF\xB8\x8F"));
    EXPECT_EQ(tiles[3].subtitle, "Tiny memory match with choice tokens");
    EXPECT_EQ(tiles[0].gradientStart, 0xFF00ACC1u);
    EXPECT_EQ(tiles[3].gradientEnd, 0xFFAD1457u);
}

} // namespace
} // namespace velmora
