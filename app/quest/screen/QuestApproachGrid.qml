import QtQuick
import QtQuick.Layouts
import Velmora.App

// The four approach cards in a 2 x 2 grid that fills its height.
GridLayout {
    id: grid
    objectName: "quest_approaches"
    property var approaches: []
    property bool compact: false
    signal chosen(int index)
    columns: 2
    rowSpacing: compact ? 8 : 10
    columnSpacing: compact ? 8 : 10
    Repeater {
        model: grid.approaches
        QuestCardButton {
            id: card
            required property var modelData
            objectName: "quest_approach_" + modelData.id
            Layout.fillWidth: true
            Layout.fillHeight: true
            selected: modelData.selected
            accent: modelData.color
            enabled: modelData.enabled
            Accessible.name: modelData.title + ", " + modelData.blurb + (modelData.selected ? ", selected" : "")
            onClicked: grid.chosen(modelData.index)
            contentItem: RowLayout {
                spacing: 8
                EmojiText { text: card.modelData.emoji; size: 22; Layout.leftMargin: 10 }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: card.modelData.title
                        textFormat: Text.PlainText
                        color: card.modelData.selected ? card.modelData.color : "white"
                        font.pixelSize: 15; font.weight: Font.Black
                        elide: Text.ElideRight
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: !(grid.compact && card.height < 52)
                        text: card.modelData.blurb
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.7); font.pixelSize: 12
                        maximumLineCount: grid.compact ? 1 : 2
                        wrapMode: Text.WordWrap
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
