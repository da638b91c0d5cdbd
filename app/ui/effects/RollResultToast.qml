import QtQuick
import Qt5Compat.GraphicalEffects
import Velmora.App

// A pill announcing the last roll over a dice stage. Each new text pops in
// (180 ms, small overshoot) while the old one goes (140 ms); the switch still
// animates under reduced motion. Screen readers hear every new text.
Item {
    id: root
    objectName: "rollResultToast"

    property string text
    property color accent: "white"

    implicitWidth: Math.max(first.implicitWidth, second.implicitWidth)
    implicitHeight: Math.max(first.implicitHeight, second.implicitHeight)

    ContentSwitcher {
        id: switcher
        text: root.text
    }

    component ToastSlot: Item {
        id: slotView
        required property ContentSlot slot

        anchors.centerIn: parent
        implicitWidth: label.implicitWidth + 2 * JuiceStyle.toastInsetX
        implicitHeight: label.implicitHeight + 2 * JuiceStyle.toastInsetY
        width: implicitWidth
        height: implicitHeight
        visible: slotView.slot.hasContent && opacity > 0
        opacity: 0
        scale: JuiceStyle.toastEnterScale

        // The announcer below speaks for the pill.
        Accessible.ignored: true

        RectangularGlow {
            anchors.fill: pill
            anchors.margins: -JuiceStyle.toastShadowSpread
            glowRadius: JuiceStyle.toastShadowBlur
            spread: 0
            cornerRadius: height / 2 + glowRadius
            color: JuiceStyle.toastShadow(root.accent)
        }

        Rectangle {
            id: pill
            anchors.fill: parent
            radius: height / 2
            color: JuiceStyle.toastFill
            border.width: 1
            border.color: JuiceStyle.toastBorder(root.accent)
        }

        Text {
            id: label
            Accessible.ignored: true
            anchors.centerIn: parent
            text: slotView.slot.text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: JuiceStyle.toastFontSize
            font.weight: Font.Black
            maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
        }

        states: State {
            name: "shown"
            when: slotView.slot.active
            PropertyChanges { target: slotView; opacity: 1; scale: 1 }
        }
        transitions: [
            Transition {
                to: "shown"
                enabled: switcher.transitionsEnabled
                NumberAnimation { property: "opacity"; duration: JuiceStyle.toastInMs; easing.type: Easing.OutCubic }
                NumberAnimation { property: "scale"; duration: JuiceStyle.toastInMs; easing.type: Easing.OutBack }
            },
            Transition {
                from: "shown"
                enabled: switcher.transitionsEnabled
                NumberAnimation { properties: "opacity,scale"; duration: JuiceStyle.toastOutMs; easing.type: Easing.InCubic }
            }
        ]
    }

    ToastSlot { id: first; objectName: "toastSlotFirst"; slot: switcher.first }
    ToastSlot { id: second; objectName: "toastSlotSecond"; slot: switcher.second }

    // What a screen reader announces (Qt 6.4 has no live region): hidden and
    // shown again for every new text, so each one is a new alert, even when it
    // lands in a slot whose old pill is still fading out.
    Item {
        id: announcer
        objectName: "rollResultAnnouncer"
        anchors.fill: parent
        visible: root.text.length > 0
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.text
    }
    onTextChanged: {
        if (root.text.length > 0) {
            announcer.visible = false;
            announcer.visible = Qt.binding(() => root.text.length > 0);
        }
    }

    Accessible.role: Accessible.Grouping
    Accessible.name: root.text
}
