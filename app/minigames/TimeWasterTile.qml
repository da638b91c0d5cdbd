import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Velmora.App

// One hub tile: a gradient card with the game's emoji, title and subtitle. It
// dips while pressed; sliding off before release opens nothing.
AbstractButton {
    id: tile

    property var tile: ({})

    scale: down ? 0.975 : 1.0
    Behavior on scale { NumberAnimation { duration: 100; easing.type: Easing.OutCubic } }
    opacity: enabled ? 1 : 0.5
    Accessible.name: tile.tile.title + ", " + tile.tile.subtitle
    Accessible.role: Accessible.Button
    Keys.onReturnPressed: clicked()
    Accessible.onPressAction: if (tile.enabled) tile.clicked()
    Keys.onEnterPressed: clicked()

    background: Item {
        DropShadow {
            anchors.fill: face
            source: face
            verticalOffset: tile.down ? 3 : 8
            radius: tile.down ? 8 : 16
            samples: 33
            color: Qt.rgba(tile.tile.end.r, tile.tile.end.g, tile.tile.end.b, 0.34)
            transparentBorder: true
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 20
            border.width: tile.activeFocus ? 2 : 1
            border.color: tile.activeFocus ? "white" : Qt.rgba(1, 1, 1, 0.13)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: tile.tile.start }
                GradientStop { position: 1; color: tile.tile.end }
            }
            clip: true
            MaterialIcon {
                x: parent.width - 84
                y: -30
                name: tile.tile.icon
                size: 116
                color: Qt.rgba(1, 1, 1, 0.055)
            }
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: "white"
                opacity: tile.down ? 0.08 : 0
            }
        }
    }

    contentItem: Item {
        Rectangle {
            id: bubble
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            width: 58
            height: 58
            radius: 29
            color: Qt.rgba(1, 1, 1, 0.18)
            EmojiText {
                anchors.centerIn: parent
                text: tile.tile.emoji
                size: 30
            }
        }
        Column {
            anchors.left: bubble.right
            anchors.leftMargin: 16
            anchors.right: arrow.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                width: parent.width
                text: tile.tile.title
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 21
                font.weight: Font.Black
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: tile.tile.subtitle
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.74)
                font.pixelSize: 13
                font.weight: Font.DemiBold
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Rectangle {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
            radius: 17
            color: Qt.rgba(0, 0, 0, 0.28)
            MaterialIcon {
                anchors.centerIn: parent
                name: "arrow_forward"
                size: 18
            }
        }
    }
}
