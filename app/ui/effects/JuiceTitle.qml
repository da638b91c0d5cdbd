import QtQuick
import Qt5Compat.GraphicalEffects
import Velmora.App

// A screen or sheet title: upper case, shading from white into the accent.
Item {
    id: root
    objectName: "juiceTitle"

    property string text
    property color accent: "white"

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        anchors.fill: parent
        visible: false
        text: root.text
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: JuiceStyle.titleFontSize
        font.weight: Font.Black
        font.letterSpacing: JuiceStyle.titleLetterSpacing
        font.capitalization: Font.AllUppercase
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    // The gradient drawn through the glyphs' alpha.
    LinearGradient {
        anchors.fill: label
        source: label
        start: Qt.point(0, 0)
        end: Qt.point(0, height)
        gradient: Gradient {
            GradientStop { position: 0.0; color: "white" }
            GradientStop { position: 1.0; color: JuiceStyle.titleShade(root.accent) }
        }
    }

    Accessible.role: Accessible.Heading
    Accessible.name: root.text
}
