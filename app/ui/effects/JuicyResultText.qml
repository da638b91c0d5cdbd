import QtQuick
import Qt5Compat.GraphicalEffects
import Velmora.App

// The big result line. A new text pops in (fade and elastic grow from 0.55)
// while the old one fades and shrinks out; under reduced motion it swaps at once.
Item {
    id: root
    objectName: "juicyResultText"

    property string text
    property color glowColor: "white"
    property real maxFontSize: 40
    property int maxLines: 2

    implicitHeight: Math.ceil(root.maxFontSize * 1.25 * root.maxLines)

    ContentSwitcher {
        id: switcher
        text: root.text
        followsReducedMotion: true
    }

    component ResultSlot: Item {
        id: slotView
        required property ContentSlot slot

        anchors.fill: parent
        opacity: 0
        scale: JuiceStyle.resultEnterScale
        visible: opacity > 0

        ResultTextFit {
            id: fit
            text: slotView.slot.text
            availableWidth: slotView.width
            maxFontSize: root.maxFontSize
            maxLines: root.maxLines
        }

        Text {
            id: label
            anchors.fill: parent
            // Drawn itself, above its glow and drop shadow: the shadows' own copy
            // of the text came out dark under llvmpipe.
            z: 1
            text: slotView.slot.text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: Math.round(fit.fontSize)
            font.weight: Font.Black
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: root.maxLines > 1 ? Text.WrapAtWordBoundaryOrAnywhere : Text.NoWrap
            maximumLineCount: root.maxLines
            elide: Text.ElideRight
        }

        DropShadow {
            id: glow
            anchors.fill: label
            source: label
            radius: JuiceStyle.resultGlowBlur
            samples: 2 * radius + 1
            color: JuiceStyle.resultGlow(root.glowColor)
            transparentBorder: true
        }

        DropShadow {
            anchors.fill: label
            source: label
            verticalOffset: JuiceStyle.resultDropOffset
            radius: JuiceStyle.resultDropBlur
            samples: 2 * radius + 1
            color: "black"
            transparentBorder: true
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
                NumberAnimation { properties: "opacity"; duration: JuiceStyle.resultSwitchMs; easing.type: Easing.OutCubic }
                NumberAnimation { properties: "scale"; duration: JuiceStyle.resultSwitchMs; easing.type: Easing.OutElastic }
            },
            Transition {
                from: "shown"
                enabled: switcher.transitionsEnabled
                NumberAnimation { properties: "opacity,scale"; duration: JuiceStyle.resultSwitchMs; easing.type: Easing.InCubic }
            }
        ]
    }

    ResultSlot { objectName: "resultSlotFirst"; slot: switcher.first }
    ResultSlot { objectName: "resultSlotSecond"; slot: switcher.second }

    Accessible.role: Accessible.StaticText
    Accessible.name: root.text
}
