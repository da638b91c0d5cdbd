import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.App

// "Choose a Dice Room": the three rooms; the current one is checked.
BottomSheet {
    id: sheet
    objectName: "dice_room_sheet"
    title: "Choose a Dice Room"
    showDragHandle: true

    property var rooms: []
    property string currentId: ""
    signal roomChosen(string id)

    Column {
        width: sheet.width
        padding: 20
        spacing: 10
        Label {
            text: sheet.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 22
            font.weight: 900
            Accessible.ignored: true
        }
        Repeater {
            model: sheet.rooms
            AbstractButton {
                id: roomCard
                required property var modelData
                objectName: "dice_room_choice_" + modelData.id
                width: sheet.width - 40
                implicitHeight: Math.max(72, roomContent.implicitHeight + 20)
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: modelData.name
                Accessible.description: modelData.blurb
                Accessible.checkable: true
                Accessible.checked: modelData.id === sheet.currentId
                Accessible.onPressAction: roomCard.clicked()
                Keys.onReturnPressed: roomCard.clicked()
                Keys.onEnterPressed: roomCard.clicked()
                Component.onCompleted: if (modelData.id === sheet.currentId) forceActiveFocus()
                onClicked: sheet.roomChosen(modelData.id)
                background: Rectangle {
                    radius: 14
                    color: Qt.rgba(1, 1, 1, 0.06)
                    border.color: roomCard.modelData.id === sheet.currentId ? roomCard.modelData.accent : Qt.rgba(1, 1, 1, 0.12)
                    FocusRing { target: roomCard; radius: 17 }
                }
                contentItem: RowLayout {
                    id: roomContent
                    spacing: 12
                    EmojiText { text: roomCard.modelData.emoji; size: 28; Layout.leftMargin: 12; Accessible.ignored: true }
                    Column {
                        Layout.fillWidth: true
                        Label {
                            text: roomCard.modelData.name
                            textFormat: Text.PlainText
                            color: "white"
                            font.weight: 900
                            Accessible.ignored: true
                        }
                        Label {
                            width: parent.width
                            text: roomCard.modelData.blurb
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            color: Qt.rgba(1, 1, 1, 0.7)
                            Accessible.ignored: true
                        }
                    }
                    MaterialIcon {
                        visible: roomCard.modelData.id === sheet.currentId
                        name: "check_circle"
                        color: roomCard.modelData.accent
                        Layout.rightMargin: 12
                    }
                }
            }
        }
    }
}
