import QtQuick
import Qt5Compat.GraphicalEffects
import Velmora.App

// A racer's dot on the board; it glides to each new place with a slight
// overshoot.
Item {
    id: marker

    property string label
    property color accent: "white"
    property point place: Qt.point(0, 0)
    property bool reducedMotion: false

    x: place.x
    y: place.y
    width: 22
    height: 22
    Behavior on x { enabled: !marker.reducedMotion; NumberAnimation { duration: 460; easing.type: Easing.OutBack } }
    Behavior on y { enabled: !marker.reducedMotion; NumberAnimation { duration: 460; easing.type: Easing.OutBack } }

    DropShadow {
        anchors.fill: dot
        source: dot
        radius: 6
        verticalOffset: 2
        color: Qt.rgba(0, 0, 0, 0.55)
    }
    Rectangle {
        id: dot
        anchors.fill: parent
        radius: width / 2
        color: marker.accent
        Text {
            anchors.centerIn: parent
            text: marker.label
            textFormat: Text.PlainText
            color: "black"
            font.pixelSize: 11
            font.weight: Font.Black
        }
    }
}
