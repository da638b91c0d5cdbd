import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// "SAVED ADVENTURES": every saved place as a card; a card opens maps, its
// heart unsaves it.
BottomSheet {
    id: sheet
    objectName: "adventureSavedSheet"

    required property AdventureScreenState screenState
    readonly property var texts: screenState.texts

    title: texts.savedHeading
    showDragHandle: true
    heightFraction: 0.72

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: flick.width
            spacing: 9

            RowLayout {
                spacing: 8
                MaterialIcon { name: "favorite"; color: AppTheme.tertiary }
                Label {
                    id: heading
                    text: sheet.texts.savedHeading
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 18
                    font.weight: Font.Black
                    font.letterSpacing: 1.4
                    Accessible.ignored: true
                    HeadingMark { label: heading }
                }
            }
            Label {
                objectName: "adventureSavedEmpty"
                Layout.fillWidth: true
                visible: sheet.screenState.savedPlaces.length === 0
                text: sheet.texts.noSaved
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Qt.rgba(1, 1, 1, 0.65)
            }
            Repeater {
                model: sheet.screenState.savedPlaces
                AdventurePlaceCard {
                    required property var modelData
                    required property int index
                    objectName: "adventureSavedPlace"
                    Layout.fillWidth: true
                    label: modelData.label
                    meta: modelData.meta
                    address: modelData.address
                    saved: true
                    heartTooltip: modelData.heartTooltip
                    onClicked: sheet.screenState.openSavedPlace(index)
                    onHeartClicked: sheet.screenState.toggleSavedFavorite(index)
                }
            }
        }
    }
}
