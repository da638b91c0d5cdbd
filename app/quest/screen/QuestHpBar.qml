import QtQuick

// A filled bar of 0..1.
Rectangle {
    id: bar
    property real fraction: 0
    property color barColor: "white"
    implicitHeight: 8
    radius: 4
    color: Qt.rgba(1, 1, 1, 0.1)
    Rectangle {
        width: parent.width * bar.fraction
        height: parent.height
        radius: 4
        color: bar.barColor
        Behavior on width { NumberAnimation { duration: 220 } }
    }
}
