import QtQuick
import QtQuick.Layouts
import Velmora.App

// The three duel tips.
Rectangle {
    id: block
    property bool compact: false
    implicitHeight: tips.implicitHeight + 2 * (compact ? 10 : 14)
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.05)
    border.color: Qt.rgba(1, 1, 1, 0.1)
    ColumnLayout {
        id: tips
        anchors.fill: parent
        anchors.leftMargin: block.compact ? 12 : 16
        anchors.rightMargin: anchors.leftMargin
        anchors.topMargin: block.compact ? 10 : 14
        anchors.bottomMargin: anchors.topMargin
        spacing: block.compact ? 5 : 8
        Text {
            text: "HOW TO PLAY"
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.42)
            font.pixelSize: block.compact ? 10 : 11
            font.weight: Font.Black
            font.letterSpacing: 3
            Layout.bottomMargin: block.compact ? 2 : 2
        }
        Repeater {
            model: [
                { icon: "ads_click", color: "#40C4FF", text: "Hit the puck through any part of the glowing edge behind your opponent. First goal decides." },
                { icon: "local_fire_department", color: "#FFAB40", text: "Every clean hit turns up the speed." },
                { icon: "flash_off", color: "#FF4081", text: "Miss the puck and you are briefly stunned." }
            ]
            RowLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 9
                MaterialIcon {
                    Layout.alignment: Qt.AlignTop
                    name: modelData.icon
                    size: block.compact ? 15 : 17
                    color: modelData.color
                }
                Text {
                    Layout.fillWidth: true
                    text: modelData.text
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.56)
                    font.pixelSize: block.compact ? 10.5 : 12.5
                    font.weight: Font.DemiBold
                    lineHeight: 1.2
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }
}
