import QtQuick
import Velmora.App

// The flat battle picture: floor, torches and chest, the two actor pictures
// with "VS" between them, their tweened motions and the strike arc.
Item {
    id: flat
    objectName: "quest_flat_stage"
    property var hero: ({})
    property var villain: ({})
    property string moment: "idle"
    property int momentSerial: 0
    property bool drawsCue: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.14) }
            GradientStop { position: 1; color: Qt.rgba(0.25, 0.32, 0.71, 0.12) }
        }
    }
    QuestFlatBackdrop { anchors.fill: parent }

    Row {
        anchors.fill: parent
        Repeater {
            model: [true, false]
            Item {
                id: share
                required property bool modelData
                readonly property var actor: modelData ? flat.hero : flat.villain
                width: flat.width / 2
                height: flat.height
                QuestFlatActorState {
                    id: motion
                    assetKey: share.actor.assetKey || ""
                    isHero: share.modelData
                    moment: flat.moment
                    momentSerial: flat.momentSerial
                    onAnimationKeyChanged: { progress = 0; tween.restart() }
                }
                NumberAnimation {
                    id: tween
                    target: motion
                    property: "progress"
                    from: 0; to: 1
                    duration: motion.durationMs
                    easing.type: Easing.OutBack
                }
                Item {
                    id: picture
                    objectName: share.modelData ? "quest_flat_hero" : "quest_flat_villain"
                    width: 124; height: 124
                    anchors.centerIn: parent
                    transform: [
                        Translate { x: motion.offsetX; y: motion.offsetY },
                        Scale { origin.x: 62; origin.y: 62; xScale: motion.scale; yScale: motion.scale }
                    ]
                    opacity: motion.opacity
                    Image {
                        id: image
                        anchors.fill: parent
                        source: motion.imageSource
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                    }
                    Rectangle {
                        visible: image.status === Image.Error
                        anchors.centerIn: parent
                        width: 76; height: 76; radius: 38
                        readonly property color accent: share.actor.accentColor || "white"
                        color: Qt.rgba(accent.r, accent.g, accent.b, 0.16)
                        border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.42)
                        EmojiText { anchors.centerIn: parent; text: share.actor.emoji || ""; size: 40; lineHeight: 1.0 }
                    }
                }
            }
        }
    }
    Text {
        anchors.centerIn: parent
        text: "VS"
        color: Qt.rgba(1, 1, 1, 0.42)
        font.pixelSize: 13
        font.weight: Font.Black
    }
    QuestCue {
        anchors.fill: parent
        visible: flat.drawsCue && durationMs === 640
        moment: flat.moment
        momentSerial: flat.momentSerial
    }
}
