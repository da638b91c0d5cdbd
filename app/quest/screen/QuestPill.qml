import QtQuick
import Velmora.App

// A small rounded pill of the quest screen; highlighted pills stand out.
Rectangle {
    id: pill
    property string text
    property bool highlighted: false
    property color accent: "#FFD740"
    property real fontSize: 12
    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: highlighted ? Qt.rgba(accent.r, accent.g, accent.b, 0.22) : Qt.rgba(1, 1, 1, 0.08)
    border.color: highlighted ? Qt.rgba(accent.r, accent.g, accent.b, 0.6) : Qt.rgba(1, 1, 1, 0.14)
    Text {
        id: label
        anchors.centerIn: parent
        text: pill.text
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: pill.fontSize
        font.weight: Font.Bold
    }
}
