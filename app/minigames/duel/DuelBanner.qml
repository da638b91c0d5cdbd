import QtQuick
import Qt5Compat.GraphicalEffects
import Velmora.App

// A player's name plate; amber while the player is stunned.
Rectangle {
    id: banner
    property string text
    property color accent
    property bool stunned: false
    width: Math.min(420, row.implicitWidth + 36)
    height: row.implicitHeight + 18
    radius: height / 2
    color: stunned ? Qt.rgba(1, 0.76, 0.03, 0.24) : Qt.rgba(0, 0, 0, 0.22)
    border.color: stunned ? "#FFD740" : Qt.rgba(accent.r, accent.g, accent.b, 0.42)
    Behavior on color { ColorAnimation { duration: 140 } }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: banner.stunned ? "flash_off" : "shield"
            size: 16
            color: banner.stunned ? "#FFD740" : banner.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 420 - 36 - 24)
            text: banner.text
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.92)
            font.pixelSize: 14
            font.weight: Font.Black
            font.letterSpacing: 0.6
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
