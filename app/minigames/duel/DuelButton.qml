import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// The DUEL button.
AppButton {
    id: button
    property color fill: "#D32F2F"
    property real fontSize: 22
    property bool showBolt: false
    text: "DUEL"
    Accessible.name: "DUEL"
    Material.background: fill
    Material.elevation: 8
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: Rectangle {
        radius: 16
        color: button.down ? Qt.darker(button.fill, 1.2) : button.fill
        border.width: button.activeFocus ? 2 : 0
        border.color: "white"
    }
    contentItem: Item { implicitWidth: innerRow.implicitWidth; implicitHeight: innerRow.implicitHeight; Row { id: innerRow;
        anchors.centerIn: parent
        spacing: 7
        MaterialIcon { visible: button.showBolt; name: "bolt"; size: button.fontSize + 2; anchors.verticalCenter: parent.verticalCenter }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "DUEL"
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: button.fontSize
            font.weight: Font.Black
            font.letterSpacing: 3
        }
    } }
}
