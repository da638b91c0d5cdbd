import QtQuick
import Velmora.App

// The five rooms in order joined by short bars: done tiles cyan, the current
// one orange, upcoming ones faint.
Row {
    id: map
    objectName: "quest_map"
    property var tiles: []
    readonly property real barWidth: 10
    readonly property real tileWidth: (width - (tiles.length - 1) * barWidth) / Math.max(1, tiles.length)
    spacing: 0
    Repeater {
        model: map.tiles
        Row {
            id: slot
            required property var modelData
            required property int index
            spacing: 0
            Rectangle {
                id: tile
                objectName: "quest_map_tile_" + slot.modelData.number
                readonly property color accent: slot.modelData.state === "done" ? "#18FFFF"
                                              : slot.modelData.state === "current" ? "#FFAB40" : "white"
                width: map.tileWidth
                height: Math.min(map.height, 72)
                radius: 12
                color: Qt.rgba(accent.r, accent.g, accent.b, slot.modelData.state === "current" ? 0.24
                                                          : slot.modelData.state === "done" ? 0.14 : 0.05)
                border.width: slot.modelData.state === "current" ? 2 : 1
                border.color: Qt.rgba(accent.r, accent.g, accent.b, slot.modelData.state === "upcoming" ? 0.16 : 0.7)
                Behavior on color { ColorAnimation { duration: 220 } }
                Accessible.role: Accessible.StaticText
                Accessible.name: "Room " + slot.modelData.number + (slot.modelData.caption ? ", " + slot.modelData.caption : "")
                Column {
                    anchors.centerIn: parent
                    spacing: 0
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: slot.modelData.number
                        color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 10; font.weight: Font.Bold
                    }
                    EmojiText {
                        objectName: "quest_map_emoji_" + slot.modelData.number
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: slot.modelData.emoji
                        size: map.height < 56 ? 15 : 18
                        color: slot.modelData.state === "done" ? "#18FFFF" : "white"
                    }
                    Text {
                        objectName: "quest_map_caption_" + slot.modelData.number
                        visible: slot.modelData.caption.length > 0
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: slot.modelData.caption
                        textFormat: Text.PlainText
                        color: "white"; font.pixelSize: 10
                    }
                }
            }
            Rectangle {
                visible: slot.index < map.tiles.length - 1
                anchors.verticalCenter: tile.verticalCenter
                width: map.barWidth
                height: 3
                color: slot.modelData.barDone ? "#18FFFF" : Qt.rgba(1, 1, 1, 0.16)
            }
        }
    }
}
