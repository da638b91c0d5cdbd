/*
 * Turns the hub's tile table into maps and numbers that QML can read. Each tile gets its array
 * position as index, and canOpen() takes that index back to find the same entry. Both depend on
 * pageOf(), where an empty address means there is nothing to open. The class keeps no state, so
 * its methods are static.
 */
#include "app/minigames/hub/time_wasters_screen_state.h"

#include "app/minigames/hub/time_wasters_layout.h"

#include <QColor>

namespace velmora {

namespace {

// The page of each game, empty while it is not built.
QString pageOf(TimeWasterGame game) {
    // There is no default case, which lets a compiler warn when a new game has no page here. Such
    // a game reaches the empty return below.
    switch (game) {
    case TimeWasterGame::ostrelle:
        return QStringLiteral("qrc:/qt/qml/Velmora/App/minigames/ostrelle/OstrelleScreen.qml");
    case TimeWasterGame::matchCache:
        return QStringLiteral("qrc:/qt/qml/Velmora/App/minigames/match_cache/MatchCacheScreen.qml");
    case TimeWasterGame::luckyLadder:
        return QStringLiteral("qrc:/qt/qml/Velmora/App/minigames/ladder/LuckyLadderRaceScreen.qml");
    case TimeWasterGame::questRoll:
        return QStringLiteral("qrc:/qt/qml/Velmora/App/quest/screen/QuestRollScreen.qml");
    }
    return {};
}

} // namespace

QVariantList TimeWastersScreenState::tiles() {
    QVariantList list;
    int index = 0;
    for (const TimeWasterTile& tile : timeWasterTiles()) {
        // The keys are the names QML looks up, so renaming one here breaks its readers without a
        // compile error. fromRgba keeps the alpha byte of the stored colours.
        list.append(QVariantMap{{QStringLiteral("index"), index++},
                                {QStringLiteral("key"), tile.key},
                                {QStringLiteral("title"), tile.title},
                                {QStringLiteral("subtitle"), tile.subtitle},
                                {QStringLiteral("emoji"), tile.emoji},
                                {QStringLiteral("icon"), tile.icon},
                                {QStringLiteral("start"), QColor::fromRgba(tile.gradientStart)},
                                {QStringLiteral("end"), QColor::fromRgba(tile.gradientEnd)},
                                {QStringLiteral("page"), pageOf(tile.game)},
                                {QStringLiteral("available"), !pageOf(tile.game).isEmpty()}});
    }
    return list;
}

QString TimeWastersScreenState::header() { return kTimeWastersHeader; }

QVariantMap TimeWastersScreenState::grid(double width, double height) {
    // Columns and row height depend on the space; spacing and margin are the same for every size.
    const TimeWastersGrid grid = TimeWastersGrid::of(width, height);
    return {{QStringLiteral("columns"), grid.columns},
            {QStringLiteral("rowHeight"), grid.rowHeight},
            {QStringLiteral("spacing"), TimeWastersGrid::kSpacing},
            {QStringLiteral("margin"), TimeWastersGrid::kMargin}};
}

bool TimeWastersScreenState::canOpen(int index) {
    const auto& all = timeWasterTiles();
    // The index comes from QML as a signed int, so both ends are checked before the cast; -1 or 4
    // returns false.
    if (index < 0 || index >= static_cast<int>(all.size())) {
        return false;
    }
    return !pageOf(all[static_cast<std::size_t>(index)].game).isEmpty();
}

} // namespace velmora
