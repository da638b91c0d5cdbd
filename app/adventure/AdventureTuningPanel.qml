import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// "TUNE THE ADVENTURE": a disclosure whose header sums up the vibe, company
// and fate level, opening onto their chips and the fate level control.
Rectangle {
    id: panel
    objectName: "adventureTuning"

    required property AdventureScreenState screenState
    readonly property bool stacked: screenState.panelStacked(width - 32)

    implicitHeight: column.implicitHeight + 16
    radius: 18
    color: Qt.rgba(1, 1, 1, 0.05)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.10)

    Column {
        id: column
        x: 16
        y: 8
        width: parent.width - 32
        spacing: 8

        AbstractButton {
            id: header
            objectName: "adventureTuningHeader"
            width: parent.width
            implicitHeight: 56
            activeFocusOnTab: true
            text: panel.screenState.texts.tuningTitle
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.description: panel.screenState.tuningSummary
            Accessible.checkable: true
            Accessible.checked: panel.screenState.tuningExpanded
            Accessible.onPressAction: header.clicked()
            onClicked: panel.screenState.tuningExpanded = !panel.screenState.tuningExpanded
            background: FocusRing { target: header; radius: 12 }
            contentItem: RowLayout {
                spacing: 12
                MaterialIcon { name: "tune"; size: 22; color: AppTheme.primary }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        text: panel.screenState.texts.tuningTitle
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 14
                        font.weight: Font.Black
                        font.letterSpacing: 1.2
                    }
                    EmojiText {
                        objectName: "adventureTuningSummary"
                        Layout.fillWidth: true
                        text: panel.screenState.tuningSummary
                        size: 13
                        color: Qt.rgba(1, 1, 1, 0.7)
                        Layout.preferredHeight: 18
                        clip: true
                    }
                }
                MaterialIcon {
                    name: "expand_more"
                    size: 24
                    rotation: panel.screenState.tuningExpanded ? 180 : 0
                    Behavior on rotation { NumberAnimation { duration: 180 } }
                }
            }
        }

        GridLayout {
            id: controls
            visible: panel.screenState.tuningExpanded
            width: parent.width
            columns: panel.stacked ? 1 : 2
            columnSpacing: 20
            rowSpacing: 12

            ColumnLayout {
                Layout.columnSpan: controls.columns
                Layout.fillWidth: true
                spacing: 8
                ControlLabel { text: panel.screenState.texts.vibeLabel; color: AppTheme.primary }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: panel.screenState.vibes
                        AdventureChip {
                            required property var modelData
                            required property int index
                            objectName: "adventureVibe" + index
                            emoji: modelData.emoji
                            text: modelData.label
                            choice: true
                            selected: panel.screenState.vibe === index
                            accent: AppTheme.primary
                            onClicked: panel.screenState.setVibe(index)
                        }
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                ControlLabel { text: panel.screenState.texts.companyLabel; color: AppTheme.secondary }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: panel.screenState.companies
                        AdventureChip {
                            required property string modelData
                            required property int index
                            objectName: "adventureCompany" + index
                            text: modelData
                            choice: true
                            selected: panel.screenState.company === index
                            accent: AppTheme.secondary
                            onClicked: panel.screenState.setCompany(index)
                        }
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: !panel.stacked ? false : true
                spacing: 8
                ControlLabel { text: panel.screenState.texts.fateLabel; color: AppTheme.tertiary }
                Row {
                    spacing: 0
                    Repeater {
                        model: panel.screenState.fateLevels
                        AbstractButton {
                            id: segment
                            required property string modelData
                            required property int index
                            readonly property bool selected: panel.screenState.fateLevel === index
                            objectName: "adventureFate" + index
                            width: 84
                            height: 40
                            text: modelData
                            activeFocusOnTab: true
                            // Qt 6.4 reports a control's own role; the state says which is chosen.
                            Accessible.role: Accessible.Button
                            Accessible.name: text
                            Accessible.checkable: true
                            Accessible.checked: selected
                            Accessible.onPressAction: segment.clicked()
                            onClicked: panel.screenState.setFateLevel(index)
                            background: Rectangle {
                                radius: 10
                                color: segment.selected
                                       ? Qt.rgba(AppTheme.tertiary.r, AppTheme.tertiary.g, AppTheme.tertiary.b, 0.35)
                                       : Qt.rgba(1, 1, 1, 0.05)
                                border.width: 1
                                border.color: Qt.rgba(1, 1, 1, 0.18)
                                FocusRing { target: segment; radius: 13 }
                            }
                            contentItem: Label {
                                text: segment.text
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                color: segment.selected ? "white" : Qt.rgba(1, 1, 1, 0.5)
                                font.weight: Font.Black
                                font.letterSpacing: 1
                            }
                        }
                    }
                }
            }
        }
    }

    component ControlLabel: Label {
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.Black
        font.letterSpacing: 1.6
    }
}
