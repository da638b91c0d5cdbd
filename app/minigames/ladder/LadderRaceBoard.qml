import QtQuick
import Qt5Compat.GraphicalEffects
import Velmora.App

// The 25 rungs as a snaking 5 x 5 grid (rung 0 bottom left, 24 top right)
// with the two racer markers gliding over it.
Item {
    id: board

    required property var raceState
    readonly property real side: Math.min(width, height)
    readonly property real cell: (side - 24) / 5

    Item {
        id: square
        objectName: "ladder_board"
        anchors.centerIn: parent
        width: board.side
        height: board.side

        Grid {
            columns: 5
            spacing: 6
            Repeater {
                model: board.raceState.cells
                Rectangle {
                    id: tile
                    required property var modelData
                    required property int index
                    readonly property bool occupied: modelData.rung === board.raceState.playerMarker
                                                     || modelData.rung === board.raceState.fateMarker
                    readonly property color tint: modelData.color
                    objectName: "ladder_cell_" + index
                    width: board.cell
                    height: board.cell
                    radius: 14
                    color: "transparent"
                    border.width: occupied ? 1.8 : 1
                    border.color: occupied ? Qt.rgba(1, 1, 1, 0.74)
                                           : Qt.rgba(tint.r, tint.g, tint.b, modelData.glowing ? 0.48 : 0.16)
                    Behavior on border.color { ColorAnimation { duration: 180 } }

                    // The glow below the tile, then its diagonal fill cut to the rounded shape.
                    RectangularGlow {
                        z: -2
                        anchors.fill: parent
                        anchors.topMargin: 3
                        glowRadius: tile.occupied ? 6 : 4
                        spread: 0
                        cornerRadius: tile.radius + glowRadius
                        color: tile.occupied ? Qt.rgba(1, 1, 1, 0.22)
                                             : Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, tile.modelData.glowing ? 0.18 : 0.04)
                        Behavior on color { ColorAnimation { duration: 180 } }
                    }
                    Rectangle {
                        id: tileShape
                        anchors.fill: parent
                        radius: tile.radius
                        visible: false
                    }
                    LinearGradient {
                        z: -1
                        anchors.fill: parent
                        source: tileShape
                        start: Qt.point(0, 0)
                        end: Qt.point(width, height)
                        gradient: Gradient {
                            GradientStop { position: 0; color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, tile.modelData.glowing ? 0.22 : 0.08) }
                            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.48) }
                        }
                    }

                    Rectangle {
                        anchors.top: parent.top
                        anchors.topMargin: 1
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width - 2 * parent.radius
                        height: 1
                        color: Qt.rgba(1, 1, 1, 0.16)
                    }
                    Text {
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.margins: 6
                        text: tile.modelData.rung
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.34)
                        font.pixelSize: 10
                        font.weight: Font.Black
                    }
                    Rectangle {
                        readonly property real disc: tile.modelData.glowing ? Math.min(38, tile.width * 0.5) : 14
                        anchors.centerIn: parent
                        width: disc
                        height: disc
                        radius: disc / 2
                        color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, tile.modelData.glowing ? 0.32 : 0.10)
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: tile.modelData.icon
                            size: tile.modelData.glowing ? Math.min(24, tile.width * 0.32) : 9
                            color: tile.tint
                            opacity: tile.modelData.glowing ? 1 : 0.3
                        }
                    }
                }
            }
        }

        LadderRacerMarker {
            objectName: "ladder_marker_player"
            label: "Y"
            accent: "#64FFDA"
            place: board.raceState.markerPlacement(board.raceState.slotOfRung(board.raceState.playerMarker),
                                                    board.side, board.raceState.markerShift(true))
            reducedMotion: board.raceState.reducedMotion
        }
        LadderRacerMarker {
            objectName: "ladder_marker_fate"
            label: "F"
            accent: "#FF4081"
            place: board.raceState.markerPlacement(board.raceState.slotOfRung(board.raceState.fateMarker),
                                                    board.side, board.raceState.markerShift(false))
            reducedMotion: board.raceState.reducedMotion
        }
    }
}
