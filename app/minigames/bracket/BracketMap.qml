import QtQuick
import QtQuick.Controls
import Velmora.App

// The bracket's rounds side by side on a dark panel; a large bracket in a
// small map scrolls both ways.
Rectangle {
    id: map

    property var columns: []
    property bool compact: true
    property BracketScreenState screenState
    readonly property var metrics: screenState ? screenState.mapSize(width, height, compact) : ({})

    radius: 16
    color: Qt.rgba(0, 0, 0, 0.32)
    border.color: Qt.rgba(1, 1, 1, 0.08)
    clip: true

    Flickable {
        anchors.fill: parent
        anchors.margins: map.metrics.padding || 0
        contentWidth: map.metrics.contentWidth || 0
        contentHeight: map.metrics.contentHeight || 0
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.HorizontalAndVerticalFlick

        Row {
            spacing: map.metrics.columnGap || 0
            Repeater {
                model: map.columns
                Column {
                    id: column
                    required property var modelData
                    readonly property int slotCount: modelData.slots.length
                    readonly property real slotHeight: (map.metrics.slotHeights || [])[index] || 0
                    required property int index
                    objectName: "bracket_map_column"
                    width: map.metrics.columnWidth || 0
                    spacing: 0
                    Label {
                        objectName: "bracket_map_title"
                        width: parent.width
                        height: map.metrics.headerHeight || 0
                        text: column.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: map.compact ? 11 : 12
                        font.weight: Font.Black
                        font.letterSpacing: 1
                    }
                    Item { width: 1; height: map.metrics.headerGap || 0 }
                    Column {
                        spacing: map.metrics.slotGap || 0
                        Repeater {
                            model: column.modelData.slots
                            Rectangle {
                                required property var modelData
                                objectName: "bracket_map_slot"
                                property string look: modelData.look
                                property string label: modelData.label
                                width: column.width
                                height: column.slotHeight
                                radius: 8
                                color: modelData.fill
                                border.color: modelData.border
                                Behavior on color { ColorAnimation { duration: 180 } }
                                Behavior on border.color { ColorAnimation { duration: 180 } }
                                Text {
                                    anchors.fill: parent
                                    anchors.leftMargin: 6
                                    anchors.rightMargin: 6
                                    text: parent.modelData.label.length > 0 ? parent.modelData.label : " "
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    wrapMode: map.compact ? Text.NoWrap : Text.Wrap
                                    maximumLineCount: map.compact ? 1 : 2
                                    elide: Text.ElideRight
                                    color: parent.modelData.text
                                    font.pixelSize: map.compact ? 11 : 12
                                    font.weight: parent.modelData.weight
                                    Behavior on color { ColorAnimation { duration: 180 } }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
