import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Velmora.App

// One contender: a gradient card whose name shrinks to fit; it lunges and
// rocks while Fate decides and picks its contender on tap, Space or Enter.
AbstractButton {
    id: card

    property string contender
    property color shadeTop
    property color shadeBottom
    property color shadow
    property int direction: -1
    property BracketScreenState screenState
    property bool shaking: false
    property real clash: shaking ? 1 : 0

    signal picked()

    Behavior on clash { NumberAnimation { duration: 650; easing.type: Easing.InOutCubic } }
    scale: enabled ? 1.0 : 0.96
    Behavior on scale { NumberAnimation { duration: 180 } }
    transform: Translate { x: card.screenState ? card.screenState.clashOffset(card.clash, card.direction) : 0 }
    rotation: card.screenState ? card.screenState.clashDegrees(card.clash, card.direction) : 0

    Accessible.name: contender
    Accessible.role: Accessible.Button
    Keys.onReturnPressed: clicked()
    Accessible.onPressAction: if (card.enabled) card.clicked()
    Keys.onEnterPressed: clicked()
    onClicked: picked()

    background: Item {
        RectangularGlow {
            anchors.fill: face
            glowRadius: 14
            cornerRadius: face.radius + glowRadius
            color: Qt.rgba(card.shadow.r, card.shadow.g, card.shadow.b, 0.45)
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 22
            border.width: card.activeFocus ? 3 : 0
            border.color: "white"
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0; color: card.shadeTop }
                GradientStop { position: 1; color: card.shadeBottom }
            }
        }
    }

    contentItem: Item {
        Text {
            id: name
            anchors.centerIn: parent
            width: parent.width - 24
            text: card.contender
            textFormat: Text.PlainText
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 30
            font.weight: Font.Black
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
        }
    }
}
