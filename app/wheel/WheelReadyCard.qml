import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.App

// The wide layout's card while no winner is shown: how to spin, or that the
// wheel is moving.
Rectangle {
    id: card
    objectName: "wheelReadyCard"

    property color accentColor: AppTheme.tertiary
    property bool moving: false
    property string caption
    property string line

    implicitHeight: row.implicitHeight + 28
    radius: 18
    color: "#8C120C1C"
    border.width: 1.5
    border.color: accentColor
    Accessible.role: Accessible.StaticText
    Accessible.name: caption + ". " + line

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12
        Rectangle {
            implicitWidth: 42
            implicitHeight: 42
            radius: 21
            color: card.accentColor
            MaterialIcon {
                anchors.centerIn: parent
                name: card.moving ? "autorenew" : "touch_app"
                size: 24
                color: "#1B1030"
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "wheelReadyCaption"
                text: card.caption
                textFormat: Text.PlainText
                color: card.accentColor
                font.pixelSize: 14
                font.weight: Font.Black
                font.letterSpacing: 1.2
            }
            Label {
                Layout.fillWidth: true
                text: card.line
                textFormat: Text.PlainText
                color: "white"
                wrapMode: Text.Wrap
                font.pixelSize: 14
            }
        }
    }
}
