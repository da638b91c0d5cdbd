import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// The decision history grouped by day, newest first, with clear-all.
Page {
    id: page
    objectName: "historyScreen"
    title: "History"
    Accessible.name: title

    readonly property alias historyState: historyState

    HistoryScreenState {
        id: historyState
    }

    StackView.onActivated: groupList.forceActiveFocus()

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.background }
            GradientStop {
                position: 1
                color: Qt.tint(AppTheme.background,
                               Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.1))
            }
        }
    }

    header: PageAppBar {
        title: page.title
        IconAction {
            objectName: "history_clear_all"
            text: "Clear All"
            iconName: "delete_sweep"
            iconColor: Qt.rgba(1, 1, 1, 0.54)
            onClicked: clearDialog.open()
        }
    }

    BusyIndicator {
        objectName: "history_loading"
        anchors.centerIn: parent
        running: historyState.loading
        visible: running
    }

    Column {
        objectName: "history_empty"
        anchors.centerIn: parent
        visible: !historyState.loading && historyState.empty
        spacing: 12
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "history"
            size: 80
            color: Qt.rgba(1, 1, 1, 0.2)
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "No history yet"
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 18
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Your decisions will appear here"
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.3)
            font.pixelSize: 14
        }
    }

    ListView {
        id: groupList
        objectName: "history_list"
        anchors.fill: parent
        visible: !historyState.loading && !historyState.empty
        model: historyState.groups
        topMargin: 8
        bottomMargin: 24
        spacing: 8
        // Rows never show under the transparent app bar.
        clip: true
        // The arrow keys, Page Up/Down, Home and End scroll the list, which
        // takes the focus whenever the page comes to the top.
        focus: true
        Keys.onPressed: (event) => {
            const step = KeyScroll.step(event.key, event.modifiers, height)
            if (step === 0 && event.key !== Qt.Key_Home && event.key !== Qt.Key_End)
                return
            const top = -topMargin
            const bottom = Math.max(top, contentHeight + bottomMargin - height)
            if (event.key === Qt.Key_Home)
                contentY = top
            else if (event.key === Qt.Key_End)
                contentY = bottom
            else
                contentY = Math.max(top, Math.min(bottom, contentY + step))
            event.accepted = true
        }
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        delegate: Column {
            id: group
            required property var modelData
            objectName: "history_group"
            width: ListView.view.width
            spacing: 8
            leftPadding: 16
            rightPadding: 16

            Label {
                objectName: "history_group_label"
                text: group.modelData.label
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 13
                font.weight: 700
                font.letterSpacing: 1
                topPadding: 8
                bottomPadding: 2
            }

            Repeater {
                model: group.modelData.rows
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    objectName: "history_row"
                    width: group.width - group.leftPadding - group.rightPadding
                    height: 68
                    radius: 12
                    color: rowTap.pressed && modelData.hasOptions ? Qt.rgba(1, 1, 1, 0.09)
                                                                  : Qt.rgba(1, 1, 1, 0.05)

                    function openOptions() {
                        if (!row.modelData.hasOptions)
                            return
                        optionsDialog.title = row.modelData.result
                        optionsDialog.message = row.modelData.optionsText
                        optionsDialog.open()
                    }

                    // A row that holds options is a button: Tab reaches it, Enter or
                    // Space opens its options, as a tap does.
                    activeFocusOnTab: row.modelData.hasOptions
                    Accessible.role: row.modelData.hasOptions ? Accessible.Button : Accessible.ListItem
                    Accessible.name: row.modelData.result
                    Accessible.description: row.modelData.subtitle
                    Accessible.focusable: row.modelData.hasOptions
                    Accessible.onPressAction: row.openOptions()
                    Keys.onReturnPressed: row.openOptions()
                    Keys.onEnterPressed: row.openOptions()
                    Keys.onSpacePressed: row.openOptions()

                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: "transparent"
                        border.width: 2
                        border.color: "white"
                        visible: row.activeFocus
                    }

                    MouseArea {
                        id: rowTap
                        anchors.fill: parent
                        enabled: row.modelData.hasOptions
                        onClicked: row.openOptions()
                    }

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 12
                        spacing: 16

                        Rectangle {
                            Layout.preferredWidth: 40
                            Layout.preferredHeight: 40
                            radius: 20
                            color: Qt.rgba(row.modelData.color.r, row.modelData.color.g,
                                           row.modelData.color.b, 0.2)
                            MaterialIcon {
                                objectName: "history_row_icon"
                                anchors.centerIn: parent
                                name: row.modelData.icon
                                size: 20
                                color: row.modelData.color
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            // Emoji in results ("⚔️") come out in colour; one line shows.
                            EmojiText {
                                objectName: "history_row_result"
                                Accessible.ignored: true
                                Layout.fillWidth: true
                                Layout.preferredHeight: 22
                                clip: true
                                text: row.modelData.result
                                color: "white"
                                size: 16
                                weight: Font.Medium
                            }
                            Label {
                                objectName: "history_row_subtitle"
                                Accessible.ignored: true
                                Layout.fillWidth: true
                                text: row.modelData.subtitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Qt.rgba(1, 1, 1, 0.4)
                                font.pixelSize: 12
                            }
                        }

                        ShareResultButton {
                            objectName: "history_share"
                            compact: true
                            label: "SHARE"
                            accessibleContext: row.modelData.result
                            title: row.modelData.shareTitle
                            result: row.modelData.result
                            detail: row.modelData.dayLabel
                            eyebrow: AppTheme.themeName
                            colors: [row.modelData.color, AppTheme.secondary]
                            stats: row.modelData.stats
                            onSnackBarRequested: (text, durationMs) => Navigator.showSnackBar(text, durationMs)
                        }
                    }
                }
            }
        }
    }

    AppDialog {
        id: optionsDialog
        objectName: "history_options_dialog"
        footer: DialogButtonBox {
            AppButton {
                objectName: "history_options_ok"
                text: "OK"
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
    }

    AppDialog {
        id: clearDialog
        objectName: "history_clear_dialog"
        title: "Clear History"
        message: "Delete all history entries?"
        footer: DialogButtonBox {
            AppButton {
                objectName: "history_clear_cancel"
                text: "Cancel"
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            AppButton {
                objectName: "history_clear_confirm"
                text: "Clear"
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: historyState.clearAll()
    }
}
