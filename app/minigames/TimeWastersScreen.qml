import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// The time-wasters hub: four large game tiles; a tile opens its game as a new
// page above the hub.
Page {
    id: page
    objectName: "timeWastersScreen"
    title: "Time Wasters"
    Accessible.name: title
    // The shown page takes the keyboard, so Tab starts in it.
    StackView.onActivated: forceActiveFocus()

    TimeWastersScreenState {
        id: hubState
    }

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.background }
            GradientStop { position: 1; color: Qt.rgba(AppTheme.secondary.r, AppTheme.secondary.g, AppTheme.secondary.b, 0.16) }
        }
    }

    header: MinigameAppBar {
        title: "Time Wasters"
        accent: AppTheme.secondary
    }

    Flickable {
        id: content
        objectName: "timewasters_content"
        anchors.fill: parent
        readonly property var grid: hubState.grid(width, height)
        readonly property real tileWidth: (width - 2 * grid.margin - (grid.columns - 1) * grid.spacing) / grid.columns
        contentHeight: Math.max(height + 1, tiles.y + tiles.height + grid.margin)
        boundsBehavior: Flickable.DragOverBounds

        Row {
            id: headerLine
            anchors.horizontalCenter: parent.horizontalCenter
            y: 6
            height: 28
            spacing: 6
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "auto_awesome"
                size: 14
                color: AppTheme.secondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: hubState.header
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.62)
                font.pixelSize: 11
                font.weight: Font.Black
                font.letterSpacing: 1.5
            }
        }

        Grid {
            id: tiles
            objectName: "timewasters_grid"
            x: content.grid.margin
            y: headerLine.y + headerLine.height + 8
            columns: content.grid.columns
            spacing: content.grid.spacing
            Repeater {
                model: hubState.tiles
                TimeWasterTile {
                    required property var modelData
                    objectName: "timewasters_tile_" + modelData.key
                    width: content.tileWidth
                    height: content.grid.rowHeight
                    tile: modelData
                    enabled: modelData.available
                    onClicked: Navigator.push(modelData.page)
                }
            }
        }
    }
}
