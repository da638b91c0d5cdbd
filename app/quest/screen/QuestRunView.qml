import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.App

// The run: stats, room map, battle card, approach cards and the die panel,
// stacked in a column, or in a row of battle card and controls when wide.
Item {
    id: run
    objectName: "quest_run"
    property QuestRollScreenState questState
    property bool flatOnly: false
    readonly property var layout: questState.runLayout(width, height)
    readonly property bool landscape: layout.landscape
    readonly property bool compact: layout.compact
    readonly property var battle: questState.battle
    readonly property alias diePanel: diePanel

    Item {
        id: frame
        anchors.fill: parent
        anchors.leftMargin: run.layout.sidePadding
        anchors.rightMargin: run.layout.sidePadding
        anchors.topMargin: run.layout.verticalPadding
        anchors.bottomMargin: run.layout.verticalPadding

        QuestStatsBar {
            id: stats
            width: parent.width
            height: run.layout.stats
            pills: run.compact ? run.questState.compactStats : run.questState.stats
        }
        QuestMap {
            id: map
            anchors.top: stats.bottom
            anchors.topMargin: run.layout.gap
            width: parent.width
            height: run.layout.map
            tiles: run.questState.mapTiles
        }
        QuestBattleCard {
            id: battleCard
            objectName: "quest_battle_card"
            anchors.top: map.bottom
            anchors.topMargin: run.layout.gap
            width: run.landscape ? (parent.width - run.layout.gap) * 7 / 12 : parent.width
            height: run.layout.battleCard
            stageHeight: run.layout.battleStage
            compact: run.compact
            battle: run.battle
            flatOnly: run.flatOnly
        }
        QuestApproachGrid {
            id: grid
            anchors.top: run.landscape ? map.bottom : battleCard.bottom
            anchors.topMargin: run.layout.gap
            anchors.left: run.landscape ? battleCard.right : parent.left
            anchors.leftMargin: run.landscape ? run.layout.gap : 0
            anchors.right: parent.right
            height: run.layout.approaches
            compact: run.compact && !run.landscape
            approaches: run.questState.approaches
            onChosen: (index) => run.questState.selectApproach(index)
        }
        QuestDiePanel {
            id: diePanel
            anchors.top: grid.bottom
            anchors.topMargin: run.layout.gap
            anchors.left: grid.left
            anchors.right: parent.right
            height: run.layout.diePanel
            questState: run.questState
        }
    }
}
