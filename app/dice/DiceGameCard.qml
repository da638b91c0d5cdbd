import QtQuick
import QtQuick.Controls
import Velmora.App

// A street game card of the set-up page: the room's colours, its icon, the
// title and the one-line rule; a press opens the game.
AbstractButton {
    id: card
    property var game: ({})
    property bool narrow: false

    objectName: game.key
    text: game.title
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: game.title
    Accessible.description: game.text
    Accessible.onPressAction: card.clicked()
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    background: Rectangle {
        radius: 18
        color: card.game.base
        border.color: Qt.rgba(1, 1, 1, 0.12)
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.9) }
            }
        }
        FocusRing { target: card; radius: 21 }
    }
    contentItem: Item {
        MaterialIcon {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 6
            name: card.game.icon
            size: 30
            color: card.game.accent
        }
        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
            spacing: 4
            Label {
                text: card.game.title
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 22
                font.weight: 900
                Accessible.ignored: true
            }
            Label {
                width: parent.width
                text: card.game.text
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 13
                wrapMode: Text.WordWrap
                maximumLineCount: card.narrow ? 4 : 3
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }
}
