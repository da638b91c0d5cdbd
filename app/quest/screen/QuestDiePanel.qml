import QtQuick
import QtQuick.Controls
import Velmora.App

// The die panel: the 3D dice table, its pills, the roll toast and the roll
// line. The whole panel is one button that rolls the room when tappable.
AbstractButton {
    id: panel
    objectName: "quest_die_panel"
    property QuestRollScreenState questState
    readonly property var info: questState.diePanel
    readonly property alias dice: dice
    Accessible.role: Accessible.Button
    Accessible.name: info.label
    Accessible.onPressAction: panel.questState.rollRoom()
    Keys.onReturnPressed: panel.questState.rollRoom()
    Keys.onEnterPressed: panel.questState.rollRoom()
    focusPolicy: Qt.StrongFocus
    onClicked: questState.rollRoom()

    background: Rectangle {
        radius: 18
        color: Qt.rgba(1, 1, 1, 0.04)
        border.width: 2
        border.color: panel.info.tappable ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.14)
        FocusRing { target: panel; radius: 21 }
    }
    contentItem: Item {
        Dice3dStage {
            id: dice
            objectName: "quest_dice_stage"
            anchors.fill: parent
            anchors.margins: 2
            // The panel takes the taps and keys: a throw always goes through the turn.
            enabled: false
            Component.onCompleted: panel.questState.attachDiceStage(dice)
        }
        QuestPill {
            objectName: "quest_dice_pill"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 8
            text: panel.info.stagePill
            highlighted: true
            accent: panel.info.stagePillColor
        }
        QuestPill {
            objectName: "quest_dice_state"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 8
            text: panel.info.stateText
            highlighted: true
            accent: panel.info.rolling ? AppTheme.tertiary : AppTheme.primary
        }
        RollResultToast {
            objectName: "quest_toast"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 38
            text: panel.info.toastText
            accent: panel.info.toastColor
        }
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottomMargin: 8
            width: caption.implicitWidth + 20
            height: caption.implicitHeight + 8
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.45)
            Text {
                id: caption
                objectName: "quest_roll_caption"
                anchors.centerIn: parent
                text: panel.info.caption
                textFormat: Text.PlainText
                color: "white"; font.pixelSize: 13; font.weight: Font.Bold
            }
        }
        DiceViewResetButton {
            objectName: "quest_reset_dice_view"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 6
            focusPolicy: Qt.NoFocus
            resetAction: () => panel.questState.resetDiceView()
        }
    }
}
