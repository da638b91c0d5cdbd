import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.App

// The end of a quest: the title and summary, the last rolls, the log, the
// share button and the way back into a quest.
Flickable {
    id: done
    objectName: "quest_complete"
    property QuestRollScreenState questState
    readonly property var info: questState.complete
    contentHeight: column.implicitHeight + 32
    clip: true

    ColumnLayout {
        id: column
        x: 16
        y: 12
        width: done.width - 32
        spacing: 12

        QuestHeaderCard {
            Layout.fillWidth: true
            title: done.info.title
            text: done.info.text
            emoji: done.info.emoji
            highlighted: done.info.won
        }
        // The result, announced once as it appears.
        Item {
            objectName: "quest_result_alert"
            Layout.preferredHeight: 0
            Accessible.role: Accessible.AlertMessage
            Accessible.name: done.info.title + ". " + done.info.text
        }
        GridLayout {
            objectName: "quest_die_boxes"
            Layout.fillWidth: true
            columns: done.width >= 320 ? 5 : (done.width >= 240 ? 3 : 2)
            columnSpacing: done.width >= 320 ? 6 : 8
            rowSpacing: 8
            Repeater {
                model: done.info.dieBoxes
                Rectangle {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredHeight: done.width >= 320 ? 64 : 76
                    radius: 12
                    color: Qt.rgba(modelData.color.r, modelData.color.g, modelData.color.b, 0.14)
                    border.color: Qt.rgba(modelData.color.r, modelData.color.g, modelData.color.b, 0.5)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.label + " " + modelData.caption + ": " + modelData.value
                    Column {
                        anchors.centerIn: parent
                        Text { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.label; color: modelData.color; font.pixelSize: 11; font.weight: Font.Black }
                        Text { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.value; color: "white"; font.pixelSize: 20; font.weight: Font.Black }
                        Text { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.caption; color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 10 }
                    }
                }
            }
        }
        Rectangle {
            objectName: "quest_log"
            visible: done.questState.log.length > 0
            Layout.fillWidth: true
            implicitHeight: logColumn.implicitHeight + 20
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.35)
            Column {
                id: logColumn
                x: 12; y: 10
                width: parent.width - 24
                spacing: 4
                Repeater {
                    model: done.questState.log
                    Text {
                        required property string modelData
                        width: logColumn.width
                        text: modelData
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.82); font.pixelSize: 13
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
        ShareResultButton {
            objectName: "quest_share"
            Layout.fillWidth: true
            title: "Quest Roll"
            result: done.info.title
            detail: done.info.shareDetail
            eyebrow: AppTheme.themeName
            label: "SHARE QUEST"
            colors: [AppTheme.primary, AppTheme.tertiary]
            stats: done.info.shareStatistics
            compact: false
            onSnackBarRequested: (text, durationMs) => Navigator.showSnackBar(text, durationMs)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            JuiceButton {
                objectName: "quest_again"
            // The call to action takes the keyboard like every other control.
            activeFocusOnTab: true
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Keys.onSpacePressed: clicked()
            FocusRing { radius: height / 2 + 3; visible: parent.activeFocus }
                Layout.fillWidth: true
                label: "Again"
                icon: "refresh"
                colors: [AppTheme.primary, AppTheme.secondary]
                onClicked: done.questState.start()
            }
            Button {
                objectName: "quest_hero"
                Layout.fillWidth: true
                text: "Hero"
                icon.name: ""
                flat: true
                font.capitalization: Font.MixedCase
                Accessible.name: "Hero"
                Accessible.onPressAction: done.questState.reset()
                onClicked: done.questState.reset()
                implicitHeight: 48
                contentItem: Item {
                    Row {
                        spacing: 6
                        anchors.centerIn: parent
                        MaterialIcon { name: "person"; size: 20; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: "Hero"; color: "white"; font.pixelSize: 15; font.weight: Font.Bold; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
                background: Rectangle {
                    radius: height / 2
                    color: "transparent"
                    border.color: Qt.rgba(1, 1, 1, 0.5)
                    border.width: 1.5
                    FocusRing { target: parent.parent; radius: height / 2 + 3 }
                }
            }
        }
    }
}
