import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// A round icon button for app bars; `text` is its tooltip and accessible name.
ToolButton {
    id: button

    property string iconName: ""
    property color iconColor: "white"
    property real iconSize: 24

    implicitWidth: 48
    implicitHeight: 48
    display: AbstractButton.IconOnly
    Accessible.name: text
    // Qt 6.4 reports the default press action done without clicking.
    Accessible.onPressAction: if (button.enabled) button.clicked()
    // A press hides the tooltip until the pointer leaves, so it never lies
    // over the menu or sheet the button opened.
    property bool tipDismissed: false
    onPressedChanged: if (pressed) tipDismissed = true
    onHoveredChanged: if (!hovered) tipDismissed = false
    ToolTip.visible: hovered && !tipDismissed && text.length > 0
    ToolTip.text: text
    ToolTip.delay: 600

    FocusRing { radius: width / 2 + 3 }

    contentItem: MaterialIcon {
        name: button.iconName
        size: button.iconSize
        color: button.iconColor
        opacity: button.enabled ? 1 : 0.38
    }
}
