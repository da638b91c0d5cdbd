import QtQuick
import Qt5Compat.GraphicalEffects
import Velmora.App

// A breathing glow around its child (any element, a 3D stage too) that
// invites a tap. Under reduced motion or when inactive the child sits still.
Item {
    id: root
    objectName: "pulseGlow"

    default property alias content: holder.data
    property color color: "white"
    property bool active: true
    property real minScale: 0.97
    property real maxScale: 1.05
    property int period: 1150
    readonly property alias running: glowState.running

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    PulseGlowState {
        id: glowState
        active: root.active
        color: root.color
        minScale: root.minScale
        maxScale: root.maxScale
        period: root.period
    }

    Item {
        id: breathing
        anchors.fill: parent
        scale: glowState.childScale

        // A circular shadow: the circle inscribed in the child, grown by the spread.
        RectangularGlow {
            objectName: "pulseGlowHalo"
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height) + 2 * glowState.glowSpread
            height: width
            visible: glowState.running
            glowRadius: glowState.glowBlur
            spread: 0
            cornerRadius: width / 2 + glowRadius
            color: glowState.glowColor
        }

        Item {
            id: holder
            anchors.fill: parent
        }
    }
}
