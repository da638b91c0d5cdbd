import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// A pill chip: selectable (a size) or an action (a preset); its text is its
// accessible name and Space or Enter presses it.
AppButton {
    id: chip

    property string iconName: ""
    property bool selected: false
    property color accent: "#FF6E40"
    property bool dense: false

    flat: true
    hoverEnabled: true
    font.capitalization: Font.MixedCase
    font.pixelSize: dense ? 13 : 14
    font.weight: Font.DemiBold
    implicitHeight: dense ? 34 : 38
    leftPadding: dense ? 10 : 14
    rightPadding: dense ? 10 : 14
    topInset: 0
    bottomInset: 0
    Accessible.name: text
    Accessible.checkable: false
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: 6
        MaterialIcon {
            visible: chip.iconName.length > 0 || chip.selected
            anchors.verticalCenter: parent.verticalCenter
            name: chip.selected ? "check" : chip.iconName
            size: 18
            color: chip.selected ? "#1B0F0A" : "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            font: chip.font
            color: chip.selected ? "#1B0F0A" : "white"
        }
    }

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? chip.accent : Qt.rgba(1, 1, 1, chip.down ? 0.16 : 0.08)
        border.width: chip.activeFocus ? 2 : 1
        border.color: chip.activeFocus ? "white" : Qt.rgba(1, 1, 1, 0.18)
    }
}
