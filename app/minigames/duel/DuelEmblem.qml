import QtQuick
import Qt5Compat.GraphicalEffects
import Velmora.App

// The duel's bolt emblem.
Item {
    id: emblem
    property bool compact: false
    implicitWidth: compact ? 52 : 68
    implicitHeight: implicitWidth
    RectangularGlow {
        anchors.fill: disc
        anchors.leftMargin: -8
        glowRadius: 12
        cornerRadius: width / 2 + glowRadius
        color: Qt.rgba(0.25, 0.77, 1, 0.22)
    }
    RectangularGlow {
        anchors.fill: disc
        anchors.rightMargin: -8
        glowRadius: 12
        cornerRadius: width / 2 + glowRadius
        color: Qt.rgba(1, 0.25, 0.5, 0.22)
    }
    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#40C4FF" }
            GradientStop { position: 1; color: "#FF4081" }
        }
        MaterialIcon {
            anchors.centerIn: parent
            name: "bolt"
            size: emblem.compact ? 32 : 42
        }
    }
}
