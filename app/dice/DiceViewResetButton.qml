import QtQuick
import QtQuick.Controls
import Velmora.App

// The small square button over a dice table that puts its camera back to the
// default view. Hosts give it the action to run (usually the stage's
// resetView); without one it is shown but cannot be pressed.
ToolButton {
    id: button
    objectName: "diceViewResetButton"

    // A function run on press, or null.
    property var resetAction: null

    enabled: typeof resetAction === "function"
    implicitWidth: 38
    implicitHeight: 38
    padding: 0
    text: Dice3dTexts.resetViewLabel
    display: AbstractButton.IconOnly
    Accessible.name: text
    // Qt 6.4 reports the default press action done without clicking.
    Accessible.onPressAction: if (button.enabled) button.clicked()
    onClicked: if (typeof resetAction === "function") resetAction()

    ToolTip.visible: hovered && text.length > 0
    ToolTip.text: text
    ToolTip.delay: 600

    FocusRing { radius: 11 }

    background: Rectangle {
        radius: 8
        color: Qt.rgba(0.04, 0.05, 0.08, button.pressed ? 0.72 : 0.55)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.3)
    }
    contentItem: MaterialIcon {
        name: Dice3dTexts.resetViewIcon
        size: 19
        color: Qt.rgba(0.95, 0.96, 1, 1)
        opacity: button.enabled ? 1 : 0.38
    }
}
