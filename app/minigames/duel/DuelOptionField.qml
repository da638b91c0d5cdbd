import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// One option's name in its side's colour; focusing it selects the whole name
// so that typing replaces it.
Rectangle {
    id: frame

    property alias text: input.text
    property string placeholder
    property color swatch
    property color light
    property bool compact: false
    signal accepted()
    signal textEdited()

    implicitHeight: input.implicitHeight + 2 * (compact ? 3 : 4)
    radius: 16
    color: "transparent"
    border.width: 2
    border.color: input.activeFocus ? "white" : Qt.rgba(swatch.r, swatch.g, swatch.b, 0.4)

    TextField {
        id: input
        objectName: frame.objectName + "_input"
        anchors.fill: parent
        anchors.margins: frame.compact ? 3 : 4
        horizontalAlignment: TextInput.AlignHCenter
        color: "white"
        font.pixelSize: frame.compact ? 20 : 22
        font.bold: true
        placeholderText: frame.placeholder
        placeholderTextColor: Qt.rgba(frame.light.r, frame.light.g, frame.light.b, 0.5)
        leftPadding: frame.compact ? 16 : 20
        rightPadding: leftPadding
        topPadding: frame.compact ? 10 : 16
        bottomPadding: topPadding
        maximumLength: 60
        selectByMouse: true
        Accessible.name: frame.placeholder
        background: Rectangle {
            radius: 12
            color: Qt.rgba(frame.swatch.r, frame.swatch.g, frame.swatch.b, 0.1)
        }
        onActiveFocusChanged: if (activeFocus) selectAll()
        onAccepted: frame.accepted()
        onTextEdited: frame.textEdited()
    }
}
