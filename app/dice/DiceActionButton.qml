import QtQuick
import Velmora.App

// The dice screens' main pill: a JuiceButton that takes Tab focus, presses on
// Space, Enter and Return and shows a ring while focused.
JuiceButton {
    id: root
    activeFocusOnTab: enabled
    opacity: enabled ? 1 : 0.5
    Keys.onSpacePressed: if (root.enabled) root.clicked()
    Keys.onReturnPressed: if (root.enabled) root.clicked()
    Keys.onEnterPressed: if (root.enabled) root.clicked()

    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        radius: height / 2
        color: "transparent"
        border.color: "white"
        border.width: 2
        visible: root.activeFocus
    }
}
