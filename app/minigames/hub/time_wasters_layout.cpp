/*
 * Holds the hub's fixed tile table and chooses its grid from the space available.
 */
#include "app/minigames/hub/time_wasters_layout.h"

namespace velmora {

const std::array<TimeWasterTile, 4>& timeWasterTiles() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Position in the array is the index that the hub hands out, so reordering
    // entries changes which game an index means.
    static const std::array<TimeWasterTile, 4> tiles{{
        {TimeWasterGame::ostrelle, QStringLiteral("ostrelle"), QStringLiteral("Ostrelle"),
         QStringLiteral("Choice-token puzzle"), QStringLiteral("\U0001F3AF"),
         QStringLiteral("grid_4x4"), 0xFF00ACC1, 0xFF1A237E},
        {TimeWasterGame::luckyLadder, QStringLiteral("lucky_ladder"), QStringLiteral("Lucky Ladder"),
         QStringLiteral("3D dice race against Fate"), QStringLiteral("\U0001F3B2"),
         QStringLiteral("stairs"), 0xFF1E88E5, 0xFF00695C},
        {TimeWasterGame::questRoll, QStringLiteral("quest_roll"), QStringLiteral("Quest Roll"),
         QStringLiteral("Five-room dice quest"), QStringLiteral("\U0001F5DD\uFE0F"),
         QStringLiteral("explore"), 0xFF3949AB, 0xFF311B92},
        {TimeWasterGame::matchCache, QStringLiteral("match_cache"), QStringLiteral("Match Cache"),
         QStringLiteral("Tiny memory match with choice tokens"), QStringLiteral("\U0001F0CF"),
         QStringLiteral("style"), 0xFF9C27B0, 0xFFAD1457},
    }};
    return tiles;
}

TimeWastersGrid TimeWastersGrid::of(double width, double height) {
    // Either test is enough: 600 x 400 passes by shape (600 > 500), while 700 x 800 fails both and
    // gets one column.
    if (width > kWideAspect * height || width >= kWideMinWidth) {
        return {2, 122};
    }
    return {1, 118};
}

} // namespace velmora
