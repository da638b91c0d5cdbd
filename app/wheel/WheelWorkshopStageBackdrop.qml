import QtQuick
import Qt5Compat.GraphicalEffects
import Velmora.App

// What stands in for the 3D wheel while the workshop is open: a still disc
// with a soft glow and a ring around a sparkle. No input, no animation.
Item {
    id: backdrop
    objectName: "wheelWorkshopBackdrop"

    property color accentColor: AppTheme.tertiary
    readonly property real discSize: Math.min(width, height) * 0.72

    RadialGradient {
        objectName: "wheelWorkshopBackdropGlow"
        anchors.centerIn: parent
        width: backdrop.discSize
        height: width
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(backdrop.accentColor.r, backdrop.accentColor.g, backdrop.accentColor.b, 0.34) }
            GradientStop { position: 0.5; color: "transparent" }
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: backdrop.discSize * 0.62
        height: width
        radius: width / 2
        color: Qt.rgba(backdrop.accentColor.r, backdrop.accentColor.g, backdrop.accentColor.b, 0.08)
        border.width: 3
        border.color: Qt.rgba(backdrop.accentColor.r, backdrop.accentColor.g, backdrop.accentColor.b, 0.7)
    }
    MaterialIcon {
        anchors.centerIn: parent
        name: "auto_awesome"
        size: Math.max(24, backdrop.discSize * 0.2)
        color: backdrop.accentColor
    }
}
