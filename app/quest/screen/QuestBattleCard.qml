import QtQuick
import QtQuick.Layouts
import Velmora.App

// The battle: the stage on black with both combat labels and "VS" over it,
// the two HP bars, the turn, threat and loot pills and the room's flavour.
Rectangle {
    id: card
    property var battle: ({})
    property real stageHeight: 150
    property bool compact: false
    property bool flatOnly: false
    readonly property alias stage: stage
    radius: 18
    color: Qt.rgba(1, 1, 1, 0.05)
    border.color: Qt.rgba(1, 1, 1, 0.12)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 6
        Rectangle {
            id: area
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(48, Math.min(card.stageHeight, card.height - (card.compact ? 74 : 86)))
            radius: 12
            color: "black"
            clip: true
            QuestBattleStage {
                id: stage
                anchors.centerIn: parent
                height: Math.max(1, area.height)
                width: Math.min(area.width, 2.55 * area.height)
                hero: card.battle.heroActor
                villain: card.battle.villainActor
                moment: card.battle.moment
                momentSerial: card.battle.momentSerial
                flatOnly: card.flatOnly
            }
            QuestCombatLabel {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: 8
                emoji: card.battle.heroEmoji
                name: card.battle.heroName
                hpText: card.battle.heroHp
                accent: "#18FFFF"
            }
            QuestCombatLabel {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 8
                emoji: card.battle.enemyEmoji
                name: card.battle.enemyName
                hpText: card.battle.enemyHp
                accent: "#FF6E40"
                rightAligned: true
            }
            Text {
                // The flat picture draws its own.
                visible: !card.flatOnly && stage.actorsShown && !stage.modelsMissing
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.topMargin: 10
                text: "VS"
                color: Qt.rgba(1, 1, 1, 0.7); font.pixelSize: 13; font.weight: Font.Black
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            QuestHpBar { Layout.fillWidth: true; fraction: card.battle.heroFraction; barColor: card.battle.heroBarColor }
            QuestHpBar { Layout.fillWidth: true; fraction: card.battle.enemyFraction; barColor: card.battle.enemyBarColor }
        }
        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 6
            Repeater {
                model: card.battle.pills
                QuestPill { required property var modelData; text: modelData.text; highlighted: modelData.highlighted; fontSize: 11 }
            }
        }
        Text {
            objectName: "quest_flavor"
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: card.battle.flavor
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            color: Qt.rgba(1, 1, 1, 0.7); font.pixelSize: 12; font.italic: true
            wrapMode: Text.WordWrap
            maximumLineCount: card.compact ? 2 : 4
            elide: Text.ElideRight
        }
    }
}
