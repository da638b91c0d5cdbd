import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// A selectable chip of the set-up page (quick sets, finish segments).
AbstractButton {
    id: chip
    property color accent: AppTheme.primary
    property string iconName: ""

    checkable: false
    focusPolicy: Qt.StrongFocus
    implicitHeight: 38
    implicitWidth: row.implicitWidth + 28
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: chip.clicked()
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()

    background: Rectangle {
        radius: height / 2
        color: chip.checked ? Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 0.28) : Qt.rgba(1, 1, 1, 0.06)
        border.width: chip.checked ? 2 : 1
        border.color: chip.checked ? chip.accent : Qt.rgba(1, 1, 1, 0.18)
        FocusRing { target: chip; radius: height / 2 + 3 }
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            MaterialIcon {
                visible: chip.iconName.length > 0 || chip.checked
                anchors.verticalCenter: parent.verticalCenter
                name: chip.checked ? "check" : chip.iconName
                size: 18
                color: "white"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 14
                font.weight: 700
                Accessible.ignored: true
            }
        }
    }
}
