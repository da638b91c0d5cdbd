import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// The Ostrelle puzzle: fill the emoji grid; solving it reveals Fate's hidden
// cell, which is the decision.
Page {
    id: page
    objectName: "ostrelleScreen"
    title: "Ostrelle"
    Accessible.name: title
    // The shown page takes the keyboard, so Tab starts in it.
    StackView.onActivated: forceActiveFocus()

    readonly property alias ostrelleState: ostrelleState
    readonly property bool compact: ostrelleState.isCompact(height)

    OstrelleScreenState {
        id: ostrelleState
        tertiary: AppTheme.tertiary
    }

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.background }
            GradientStop { position: 1; color: Qt.rgba(AppTheme.secondary.r, AppTheme.secondary.g, AppTheme.secondary.b, 0.22) }
        }
    }

    header: MinigameAppBar {
        title: "Ostrelle"
        accent: AppTheme.tertiary
        IconAction {
            objectName: "ostrelle_rules"
            text: "How to play"
            iconName: "help_outline"
            onClicked: rules.open()
        }
        IconAction {
            objectName: "ostrelle_new_top"
            text: "New puzzle"
            iconName: "refresh"
            onClicked: ostrelleState.newPuzzle()
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: body.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: body
            x: 16
            width: parent.width - 32
            spacing: page.compact ? 8 : 12

            Flow {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                Repeater {
                    model: ostrelleState.specs
                    MinigameChip {
                        required property var modelData
                        objectName: "ostrelle_spec_" + modelData.index
                        text: modelData.label
                        selected: modelData.selected
                        accent: AppTheme.tertiary
                        dense: page.compact
                        onClicked: ostrelleState.newPuzzle(modelData.index, -1)
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: ostrelleState.packs
                    AppButton {
                        id: packButton
                        required property var modelData
                        objectName: "ostrelle_pack_" + modelData.index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: (page.compact || page.width < 380) ? 40 : 48
                        text: modelData.label
                        Accessible.name: modelData.name
                        Keys.onReturnPressed: clicked()
                        onClicked: if (!modelData.current) ostrelleState.newPuzzle(-1, modelData.index)
                        background: Rectangle {
                            radius: 14
                            color: packButton.modelData.current ? AppTheme.tertiary : Qt.rgba(1, 1, 1, 0.07)
                            border.width: packButton.activeFocus ? 2 : 1
                            border.color: packButton.activeFocus ? "white" : Qt.rgba(1, 1, 1, 0.14)
                        }
                        contentItem: Item { Row {
                            anchors.centerIn: parent
                            spacing: 6
                            EmojiText { text: packButton.modelData.emoji; size: 18; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: packButton.modelData.label
                                textFormat: Text.PlainText
                                color: packButton.modelData.current ? "#10121A" : "white"
                                font.pixelSize: 14
                                font.weight: Font.Bold
                            }
                            MaterialIcon {
                                visible: packButton.modelData.current
                                anchors.verticalCenter: parent.verticalCenter
                                name: "check"
                                size: 16
                                color: "#10121A"
                            }
                        } }
                    }
                }
            }

            RowLayout {
                objectName: "ostrelle_status_bar"
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "ostrelle_status"
                    Layout.fillWidth: true
                    text: ostrelleState.status
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: "white"
                }
                Text {
                    objectName: "ostrelle_mistakes"
                    text: ostrelleState.mistakesText
                    textFormat: Text.PlainText
                    color: ostrelleState.mistakes > 0 ? "#EF9A9A" : Qt.rgba(1, 1, 1, 0.54)
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }
                IconAction {
                    objectName: "ostrelle_hint"
                    text: "Hint"
                    iconName: "lightbulb"
                    onClicked: ostrelleState.hint()
                }
                IconAction {
                    objectName: "ostrelle_new"
                    text: "New puzzle"
                    iconName: "refresh"
                    onClicked: ostrelleState.newPuzzle()
                }
            }

            Rectangle {
                id: board
                objectName: "ostrelle_board"
                Layout.alignment: Qt.AlignHCenter
                readonly property real side: Math.min(body.width, page.compact ? 390 : 460,
                                                      Math.max(200, page.height - 420))
                Layout.preferredWidth: side
                Layout.preferredHeight: side
                radius: 16
                color: Qt.rgba(0, 0, 0, 0.35)
                border.color: Qt.rgba(1, 1, 1, 0.3)
                Grid {
                    anchors.fill: parent
                    anchors.margins: 6
                    columns: ostrelleState.size
                    Repeater {
                        model: ostrelleState.cells.length
                        AbstractButton {
                            id: cell
                            required property int index
                            readonly property var modelData: ostrelleState.cells[index]
                            objectName: "ostrelle_cell_" + modelData.index
                            width: (board.width - 12) / ostrelleState.size
                            height: width
                            Accessible.name: modelData.name
                            Accessible.role: Accessible.Cell
                            Keys.onReturnPressed: clicked()
                            Accessible.onPressAction: clicked()
                            onClicked: ostrelleState.select(modelData.index)
                            background: Rectangle {
                                color: cell.modelData.fill
                                Behavior on color { ColorAnimation { duration: 120 } }
                                border.width: cell.activeFocus ? 2 : 0
                                border.color: "white"
                                Rectangle { anchors.top: parent.top; width: parent.width; height: cell.modelData.top; color: Qt.rgba(1, 1, 1, 0.54) }
                                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: cell.modelData.bottom; color: Qt.rgba(1, 1, 1, 0.54) }
                                Rectangle { anchors.left: parent.left; height: parent.height; width: cell.modelData.left; color: Qt.rgba(1, 1, 1, 0.54) }
                                Rectangle { anchors.right: parent.right; height: parent.height; width: cell.modelData.right; color: Qt.rgba(1, 1, 1, 0.54) }
                            }
                            contentItem: Item {
                                EmojiText {
                                    anchors.centerIn: parent
                                    text: cell.modelData.emoji
                                    size: ostrelleState.cellFontSize(ostrelleState.size, page.compact)
                                    color: cell.modelData.symbolColor
                                }
                            }
                        }
                    }
                }
            }

            Flow {
                objectName: "ostrelle_legend"
                Layout.fillWidth: true
                Layout.leftMargin: Math.max(0, (body.width - legendWidth) / 2)
                property real legendWidth: Math.min(body.width, childrenRect.width)
                spacing: 6
                Repeater {
                    model: ostrelleState.legend
                    Rectangle {
                        required property var modelData
                        readonly property color tone: modelData.fate ? "#FFC107" : AppTheme.tertiary
                        readonly property bool marked: modelData.selected || modelData.fate
                        id: chip
                        width: legendRow.implicitWidth + 20
                        height: 28
                        radius: height / 2
                        color: Qt.rgba(tone.r, tone.g, tone.b, marked ? 0.3 : 0.1)
                        border.color: Qt.rgba(tone.r, tone.g, tone.b, marked ? 0.9 : 0.3)
                        Row {
                            id: legendRow
                            anchors.centerIn: parent
                            spacing: 6
                            EmojiText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.emoji
                                size: 18
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.label
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                font.weight: chip.marked ? Font.Black : Font.DemiBold
                                color: chip.marked ? Qt.lighter(chip.tone, 1.4) : Qt.rgba(1, 1, 1, 0.8)
                            }
                        }
                    }
                }
            }

            Flow {
                objectName: "ostrelle_keypad"
                Layout.fillWidth: true
                Layout.leftMargin: Math.max(0, (body.width - ((page.compact ? 42 : 48) + 8) * (ostrelleState.keys.length + 1)) / 2)
                spacing: 8
                Repeater {
                    model: ostrelleState.keys
                    AbstractButton {
                        id: key
                        required property var modelData
                        objectName: "ostrelle_key_" + modelData.value
                        width: page.compact ? 42 : 48
                        height: width
                        Accessible.name: modelData.label
                        Keys.onReturnPressed: clicked()
                        Accessible.onPressAction: clicked()
                        onClicked: ostrelleState.enter(modelData.value)
                        background: Rectangle {
                            radius: 12
                            color: Qt.rgba(1, 1, 1, key.down ? 0.18 : 0.08)
                            border.width: key.activeFocus ? 2 : 1
                            border.color: key.activeFocus ? "white" : Qt.rgba(1, 1, 1, 0.16)
                        }
                        contentItem: Item {
                            EmojiText { anchors.centerIn: parent; text: key.modelData.emoji; size: page.compact ? 22 : 26 }
                        }
                    }
                }
                AbstractButton {
                    id: clearKey
                    objectName: "ostrelle_clear"
                    width: page.compact ? 42 : 48
                    height: width
                    Accessible.name: "Clear"
                    Keys.onReturnPressed: clicked()
                    Accessible.onPressAction: clicked()
                    onClicked: ostrelleState.clearSelected()
                    background: Rectangle {
                        radius: 12
                        color: Qt.rgba(1, 1, 1, clearKey.down ? 0.18 : 0.08)
                        border.width: clearKey.activeFocus ? 2 : 1
                        border.color: clearKey.activeFocus ? "white" : Qt.rgba(1, 1, 1, 0.16)
                    }
                    contentItem: MaterialIcon { name: "backspace"; size: 22 }
                }
            }

            Rectangle {
                objectName: "ostrelle_complete"
                visible: ostrelleState.revealed
                Layout.fillWidth: true
                implicitHeight: completeColumn.implicitHeight + 28
                radius: 18
                color: Qt.rgba(1, 0.76, 0.03, 0.14)
                border.color: Qt.rgba(1, 0.84, 0.25, 0.5)
                ColumnLayout {
                    id: completeColumn
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 6
                    Text {
                        objectName: "ostrelle_fate_label"
                        Layout.alignment: Qt.AlignHCenter
                        text: ostrelleState.fateLabel
                        textFormat: Text.PlainText
                        color: "#FFE082"
                        font.pixelSize: 30
                        font.weight: Font.Black
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: ostrelleState.specAndPack
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 13
                    }
                    ShareResultButton {
                        objectName: "ostrelle_share"
                        Layout.alignment: Qt.AlignHCenter
                        title: "Ostrelle Unlock"
                        result: ostrelleState.fateLabel
                        detail: ostrelleState.shareDetail
                        eyebrow: AppTheme.themeName
                        label: "SHARE UNLOCK"
                        colors: [AppTheme.secondary, AppTheme.primary]
                        compact: false
                        onSnackBarRequested: (text, durationMs) => Navigator.showSnackBar(text, durationMs)
                    }
                }
            }
        }
    }

    JuiceConfetti {
        anchors.fill: parent
        trigger: ostrelleState.confettiTrigger
        duration: 3000
        particleCount: 40
        colors: [AppTheme.primary, AppTheme.secondary, AppTheme.tertiary, "white"]
    }

    MinigameRulesSheet {
        id: rules
        objectName: "ostrelle_rules_sheet"
        title: "Decode Your Choice"
        rows: [
            { icon: "grid_on", text: "Every row, column, and outlined box uses each symbol once." },
            { icon: "touch_app", text: "Select an open cell, then tap a symbol to place it." },
            { icon: "auto_awesome", text: "Solve the grid to reveal Fate\u2019s hidden choice." }
        ]
    }
}
