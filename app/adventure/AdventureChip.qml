import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// A rounded chip: an optional emoji or icon and a label; `selected` fills it
// with the accent colour.
AbstractButton {
    id: chip

    property string emoji: ""
    property string iconName: ""
    property bool selected: false
    // One of a set of choices (screen readers then read whether it is chosen).
    property bool choice: false
    property color accent: AppTheme.primary
    property real maxLabelWidth: 220

    implicitHeight: 36
    implicitWidth: row.implicitWidth + 24
    activeFocusOnTab: true
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: choice
    Accessible.checked: selected
    Accessible.onPressAction: if (chip.enabled) chip.clicked()

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 0.30)
                             : Qt.rgba(1, 1, 1, chip.hovered ? 0.10 : 0.06)
        border.width: 1
        border.color: chip.selected ? chip.accent : Qt.rgba(1, 1, 1, 0.18)
        FocusRing { target: chip; radius: parent.radius + 3 }
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Text {
                visible: chip.emoji.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: chip.emoji
                textFormat: Text.PlainText
                font.family: "Noto Color Emoji"
                font.pixelSize: 15
                Accessible.ignored: true
            }
            MaterialIcon {
                visible: chip.iconName.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: chip.iconName
                size: 16
                color: Qt.rgba(1, 1, 1, 0.75)
                Accessible.ignored: true
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, chip.maxLabelWidth)
                text: chip.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 14
                font.weight: chip.selected ? Font.Bold : Font.Medium
                Accessible.ignored: true
            }
        }
    }
}
