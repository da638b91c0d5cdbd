import QtQuick
import Velmora.App

// The compass disc on its route, circled by three orbiting badges; one loop
// every 3.6 s, a still frame under reduced motion. Takes no input.
Item {
    id: hero

    property string label: ""
    // The loop's own clock; the painter holds the still frame when motion is reduced.
    property real loop: 0

    width: 112
    height: 112
    Accessible.role: Accessible.Graphic
    Accessible.name: label

    NumberAnimation on loop {
        from: 0
        to: 1
        duration: painter.periodMs
        loops: Animation.Infinite
        running: hero.visible
        paused: painter.reducedMotion
    }

    AdventureHeroPainter {
        id: painter
        anchors.fill: parent
        anchors.margins: -margin
        margin: 24
        progress: hero.loop
        primary: AppTheme.primary
        secondary: AppTheme.secondary
        tertiary: AppTheme.tertiary

        Repeater {
            model: 3
            Text {
                required property int index
                readonly property point centre: {
                    painter.progress
                    return painter.badgeCentre(index)
                }
                x: centre.x - width / 2
                y: centre.y - height / 2
                text: painter.badgeEmoji(index)
                textFormat: Text.PlainText
                font.family: "Noto Color Emoji"
                font.pixelSize: 16
            }
        }
    }

    Item {
        objectName: "adventure-hero-compass"
        anchors.centerIn: parent
        width: 0.64 * 112
        height: width
        rotation: painter.discRotation
        MaterialIcon {
            anchors.centerIn: parent
            name: "explore"
            size: 0.38 * 112
            color: "white"
            rotation: -painter.discRotation
        }
    }


}
