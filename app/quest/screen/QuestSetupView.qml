import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.App

// The hero choice: the header card, one card per hero and the start button.
Flickable {
    id: setup
    objectName: "quest_setup"
    property QuestRollScreenState questState
    readonly property bool compact: questState.setupCompact(width, height)
    contentHeight: column.implicitHeight + 32
    clip: true

    ColumnLayout {
        id: column
        x: 16
        y: 12
        width: setup.width - 32
        spacing: setup.compact ? 8 : 12

        QuestHeaderCard {
            Layout.fillWidth: true
            title: setup.questState.headerTitle
            text: setup.questState.headerText
            emoji: "🎲"
            compact: setup.compact
        }
        Repeater {
            model: setup.questState.heroes
            QuestCardButton {
                id: heroCard
                required property var modelData
                objectName: "quest_hero_" + modelData.id
                Layout.fillWidth: true
                implicitHeight: setup.compact ? 64 : 96
                selected: modelData.selected
                accent: "#E040FB"
                Accessible.name: modelData.name + (modelData.selected ? ", selected" : "")
                onClicked: setup.questState.selectHero(modelData.index)
                contentItem: RowLayout {
                    spacing: 12
                    EmojiText { text: heroCard.modelData.emoji; size: setup.compact ? 26 : 34; Layout.leftMargin: 12 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            Layout.fillWidth: true
                            text: heroCard.modelData.name
                            textFormat: Text.PlainText
                            color: "white"; font.pixelSize: 17; font.weight: Font.Black
                            elide: Text.ElideRight
                        }
                        Text {
                            Layout.fillWidth: true
                            text: setup.compact ? heroCard.modelData.compactLine : heroCard.modelData.blurb
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.74); font.pixelSize: 13
                            elide: Text.ElideRight
                        }
                        Flow {
                            visible: !setup.compact
                            Layout.fillWidth: true
                            spacing: 6
                            Repeater {
                                model: heroCard.modelData.pills
                                QuestPill { required property string modelData; text: modelData; fontSize: 11 }
                            }
                        }
                    }
                    MaterialIcon {
                        name: heroCard.modelData.selected ? "check_circle" : "radio_button_unchecked"
                        size: 24
                        color: heroCard.modelData.selected ? "#E040FB" : Qt.rgba(1, 1, 1, 0.5)
                        Layout.rightMargin: 12
                    }
                }
            }
        }
        JuiceButton {
            objectName: "quest_start"
            // The call to action takes the keyboard like every other control.
            activeFocusOnTab: true
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Keys.onSpacePressed: clicked()
            FocusRing { radius: height / 2 + 3; visible: parent.activeFocus }
            Layout.fillWidth: true
            label: "START QUEST"
            icon: "explore"
            colors: [AppTheme.primary, AppTheme.tertiary]
            onClicked: setup.questState.start()
        }
    }
}
