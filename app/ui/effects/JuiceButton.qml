import QtQuick
import Qt5Compat.GraphicalEffects
import Velmora.App

// The main call-to-action pill. `clicked` fires on pointer up over the button;
// a disabled button ignores the pointer and only casts a fainter shadow.
Item {
    id: root
    objectName: "juiceButton"

    property string icon
    property string label
    property var colors: []
    readonly property alias pressed: buttonState.pressed

    signal clicked()

    implicitWidth: (iconGlyph.visible ? iconGlyph.implicitWidth + content.spacing : 0) + labelText.implicitWidth
                   + 2 * (JuiceStyle.buttonInsetX + JuiceStyle.buttonRingWidth)
    implicitHeight: content.implicitHeight + 2 * (JuiceStyle.buttonInsetY + JuiceStyle.buttonRingWidth)

    scale: buttonState.scale
    Behavior on scale {
        NumberAnimation { duration: JuiceStyle.buttonPressMs; easing.type: Easing.OutCubic }
    }

    JuiceButtonState {
        id: buttonState
        colors: root.colors
        enabled: root.enabled
        onActivated: root.clicked()
    }

    RectangularGlow {
        anchors.fill: ring
        anchors.margins: -JuiceStyle.buttonShadowSpread
        glowRadius: JuiceStyle.buttonShadowBlur
        spread: 0
        cornerRadius: JuiceStyle.buttonRadius + JuiceStyle.buttonShadowSpread + glowRadius
        color: buttonState.shadowColor
    }

    Rectangle {
        id: ring
        anchors.fill: parent
        radius: JuiceStyle.buttonRadius
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: buttonState.ringStart }
            GradientStop { position: 1.0; color: buttonState.ringEnd }
        }

        Rectangle {
            anchors.fill: parent
            anchors.margins: JuiceStyle.buttonRingWidth
            radius: JuiceStyle.buttonInnerRadius
            color: JuiceStyle.buttonInnerFill
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: JuiceStyle.buttonIconGap

        Text {
            id: iconGlyph
            visible: root.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.icon
            textFormat: Text.PlainText
            color: "white"
            font.family: "Material Icons"
            font.pixelSize: JuiceStyle.buttonIconSize
        }

        Text {
            id: labelText
            objectName: "juiceButtonLabel"
            anchors.verticalCenter: parent.verticalCenter
            // Bound to the button, not to the row: the row's width follows its children.
            width: Math.max(0, Math.min(implicitWidth,
                                        root.width - 2 * (JuiceStyle.buttonInsetX + JuiceStyle.buttonRingWidth)
                                        - (iconGlyph.visible ? iconGlyph.width + content.spacing : 0)))
            text: root.label
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: JuiceStyle.buttonLabelSize
            font.weight: Font.ExtraBold
            font.letterSpacing: JuiceStyle.buttonLabelSpacing
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    MouseArea {
        objectName: "juiceButtonArea"
        anchors.fill: parent
        enabled: root.enabled
        onPressed: buttonState.press()
        onCanceled: buttonState.cancel()
        onReleased: buttonState.release(containsMouse)
    }

    Accessible.role: Accessible.Button
    Accessible.name: root.label
    Accessible.onPressAction: root.clicked()
}
