import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.App

// The cee-lo rules: five hands from best to worst and the house-rules note.
BottomSheet {
    id: sheet
    objectName: "dice_rules_sheet"
    title: "CEE-LO · THREE DICE"
    showDragHandle: true

    property var rows: []
    property string note: ""

    Column {
        width: sheet.width
        leftPadding: 24
        rightPadding: 24
        topPadding: 12
        bottomPadding: 28
        spacing: 12
        Row {
            spacing: 10
            MaterialIcon { name: "casino"; size: 30; color: "white" }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.title
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 20
                font.weight: 900
                font.letterSpacing: 1.2
            }
        }
        Repeater {
            model: sheet.rows
            RowLayout {
                required property var modelData
                width: sheet.width - 48
                spacing: 8
                Label {
                    Layout.preferredWidth: 116
                    text: modelData.label
                    textFormat: Text.PlainText
                    color: "white"
                    font.weight: 900
                    font.letterSpacing: 0.7
                }
                Label {
                    Layout.fillWidth: true
                    text: modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    lineHeight: 1.3
                    color: Qt.rgba(1, 1, 1, 0.72)
                }
            }
        }
        Label {
            width: sheet.width - 48
            text: sheet.note
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            lineHeight: 1.35
            color: Qt.rgba(1, 1, 1, 0.6)
        }
        AppButton {
            objectName: "dice_rules_close"
            text: "Close"
            flat: true
            Component.onCompleted: forceActiveFocus()
            onClicked: sheet.close()
        }
    }
}
