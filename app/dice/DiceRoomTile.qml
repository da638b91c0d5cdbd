import QtQuick
import QtQuick.Controls
import Velmora.App

// One room of the set-up page: its colours, emoji and name; the current room
// is edged and checked in its accent.
AbstractButton {
    id: tile
    property var room: ({})
    property bool current: false

    objectName: "dice_room_" + room.id
    text: room.name
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: room.name
    Accessible.description: room.blurb
    Accessible.checkable: true
    Accessible.checked: current
    Accessible.onPressAction: tile.clicked()
    Keys.onReturnPressed: tile.clicked()
    Keys.onEnterPressed: tile.clicked()

    background: Rectangle {
        radius: 14
        gradient: Gradient {
            GradientStop { position: 0.0; color: tile.room.base }
            GradientStop { position: 1.0; color: tile.room.deep }
        }
        border.width: tile.current ? 2 : 1
        border.color: tile.current ? tile.room.accent : Qt.rgba(1, 1, 1, 0.12)
        Rectangle { anchors.fill: parent; radius: parent.radius; color: Qt.rgba(0, 0, 0, 0.3) }
        FocusRing { target: tile; radius: 17 }
    }
    contentItem: Item {
        EmojiText {
            x: 4; y: 2
            text: tile.room.emoji
            size: 16
            Accessible.ignored: true
        }
        MaterialIcon {
            visible: tile.current
            anchors.right: parent.right
            name: "check_circle"
            size: 18
            color: tile.room.accent
        }
        Label {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 4
            text: tile.room.name
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 13
            font.weight: 800
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }
}
