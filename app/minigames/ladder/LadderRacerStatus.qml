import QtQuick
import Velmora.App

// One racer's card in the header: initial disc, name, rung of 24 and the
// shield, double and snare marks it holds.
Rectangle {
    id: card

    property string label
    property int position: 0
    property int target: 24
    property bool shielded: false
    property bool doubled: false
    property bool snared: false
    property color accent: "white"

    implicitHeight: 58
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.05)
    border.width: 1
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.38)
    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + position + " / " + target

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            radius: 14
            color: card.accent
            Text {
                anchors.centerIn: parent
                text: card.label.charAt(0)
                textFormat: Text.PlainText
                color: "black"
                font.pixelSize: 14
                font.weight: Font.Black
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text {
                text: card.label
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 15
                font.weight: Font.Black
                elide: Text.ElideRight
            }
            Text {
                objectName: "ladder_status_position"
                text: card.position + " / " + card.target
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.62)
                font.pixelSize: 12
            }
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        MaterialIcon { visible: card.shielded; name: "shield"; size: 18; color: "#40C4FF" }
        MaterialIcon { visible: card.doubled; name: "bolt"; size: 18; color: "#FFD740" }
        MaterialIcon { visible: card.snared; name: "hourglass_bottom"; size: 18; color: "#795548" }
    }
}
