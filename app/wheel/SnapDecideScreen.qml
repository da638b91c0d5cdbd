import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// Vedi & Direra: type the choices, then spin them on the wheel. Photo reading
// is off, so the page always offers manual entry and says so.
Page {
    id: page
    objectName: "snapDecideScreen"
    title: editor.title
    Accessible.name: title

    readonly property alias editorState: editor

    SnapEditItemsState {
        id: editor
        notice: unavailableNotice
    }

    background: Rectangle { color: AppTheme.background }
    StackView.onActivated: input.forceActiveFocus()

    header: PageAppBar {
        title: editor.title
        ToolButton {
            id: doneButton
            objectName: "snapDoneButton"
            enabled: editor.canStart
            Accessible.name: editor.doneLabel
            Accessible.onPressAction: if (enabled) clicked()
            onClicked: editor.proceedToWheel()
            contentItem: RowLayout {
                spacing: 6
                BusyIndicator {
                    visible: editor.starting
                    running: editor.starting
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                }
                MaterialIcon {
                    visible: !editor.starting
                    name: "check"
                    size: 20
                    color: doneButton.enabled ? "white" : Qt.rgba(1, 1, 1, 0.38)
                }
                Label {
                    text: editor.doneLabel
                    textFormat: Text.PlainText
                    color: doneButton.enabled ? "white" : Qt.rgba(1, 1, 1, 0.38)
                    font.pixelSize: 15
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Rectangle {
            objectName: "snapNotice"
            Layout.fillWidth: true
            visible: editor.notice.length > 0
            implicitHeight: noticeText.implicitHeight + 24
            radius: 10
            color: Qt.rgba(1, 0.6, 0, 0.12)
            border.color: Qt.rgba(1, 0.6, 0, 0.35)
            Accessible.role: Accessible.AlertMessage
            Accessible.name: editor.notice
            Label {
                id: noticeText
                anchors.fill: parent
                anchors.margins: 12
                text: editor.notice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "#FFCC80"
                lineHeight: 1.3
                font.pixelSize: 15
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            TextField {
                id: input
                objectName: "snapItemField"
                Layout.fillWidth: true
                placeholderText: "Add new item..."
                maximumLength: editor.maxTextLength
                Accessible.name: placeholderText
                focus: true
                onAccepted: if (editor.addItem(text)) text = ""
            }
            ToolButton {
                objectName: "snapAddButton"
                enabled: editor.canAdd
                Accessible.name: "Add item"
                Accessible.onPressAction: if (enabled) clicked()
                ToolTip.visible: hovered
                ToolTip.text: "Add item"
                onClicked: if (editor.addItem(input.text)) input.text = ""
                contentItem: MaterialIcon {
                    name: "add_circle"
                    size: 30
                    color: parent.enabled ? "#66BB6A" : Qt.rgba(1, 1, 1, 0.38)
                }
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.12) }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                objectName: "snapEmptyText"
                anchors.centerIn: parent
                visible: editor.count === 0
                text: "No items. Add some above."
                textFormat: Text.PlainText
                color: "grey"
                font.pixelSize: 16
            }

            ListView {
                id: list
                objectName: "snapItemList"
                anchors.fill: parent
                visible: editor.count > 0
                clip: true
                spacing: 2
                model: editor.items
                ScrollBar.vertical: ScrollBar {}
                delegate: Rectangle {
                    id: row
                    required property string modelData
                    required property int index
                    width: list.width
                    height: 52
                    color: dragArea.drag.active ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
                    radius: 8
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        spacing: 8
                        ToolButton {
                            id: handle
                            objectName: "snapDragHandle"
                            Accessible.name: "Move"
                            Accessible.description: row.modelData
                            Keys.onUpPressed: editor.moveItem(row.index, row.index - 1)
                            Keys.onDownPressed: editor.moveItem(row.index, row.index + 1)
                            contentItem: MaterialIcon { name: "drag_handle"; size: 22; color: "grey" }
                            MouseArea {
                                id: dragArea
                                anchors.fill: parent
                                property real startY: 0
                                onPressed: (mouse) => startY = mapToItem(list.contentItem, mouse.x, mouse.y).y
                                onReleased: (mouse) => {
                                    const y = mapToItem(list.contentItem, mouse.x, mouse.y).y
                                    const target = Math.max(0, Math.min(editor.count - 1, Math.floor(y / (row.height + list.spacing))))
                                    editor.moveItem(row.index, target)
                                }
                            }
                        }
                        Label {
                            objectName: "snapItemLabel"
                            Layout.fillWidth: true
                            text: row.modelData
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: "white"
                            font.pixelSize: 16
                        }
                        ToolButton {
                            objectName: "snapEditButton"
                            Accessible.name: "Edit"
                            Accessible.description: row.modelData
                            Accessible.onPressAction: clicked()
                            ToolTip.visible: hovered
                            ToolTip.text: "Edit"
                            onClicked: editDialog.openFor(row.index, row.modelData)
                            contentItem: MaterialIcon { name: "edit"; size: 20; color: "white" }
                        }
                        ToolButton {
                            objectName: "snapRemoveButton"
                            Accessible.name: "Remove"
                            Accessible.description: row.modelData
                            Accessible.onPressAction: clicked()
                            ToolTip.visible: hovered
                            ToolTip.text: "Remove"
                            onClicked: editor.removeItem(row.index)
                            contentItem: MaterialIcon { name: "delete"; size: 20; color: "#EF5350" }
                        }
                    }
                }
            }
        }

        AppButton {
            objectName: "snapSpinButton"
            Layout.fillWidth: true
            enabled: editor.canStart
            text: "Spin the Wheel"
            icon.source: ""
            font.capitalization: Font.MixedCase
            background: Rectangle {
                implicitHeight: 48
                radius: 6
                color: "#3F51B5"
                opacity: parent.enabled ? 1 : 0.45
            }
            Accessible.name: text
            onClicked: editor.proceedToWheel()
            contentItem: RowLayout {
                spacing: 8
                Item { Layout.fillWidth: true }
                MaterialIcon { name: "casino"; size: 20; color: "white" }
                Label {
                    text: "Spin the Wheel"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                Item { Layout.fillWidth: true }
            }
        }
    }

    Dialog {
        id: editDialog
        objectName: "snapEditDialog"
        property int itemIndex: -1
        function openFor(index, text) {
            itemIndex = index
            editField.text = text
            open()
            editField.forceActiveFocus()
        }
        title: "Edit Item"
        modal: true
        anchors.centerIn: Overlay.overlay
        width: Math.min(page.width - 48, 420)
        standardButtons: Dialog.NoButton
        contentItem: TextField {
            id: editField
            objectName: "snapEditField"
            placeholderText: "Item name"
            maximumLength: editor.maxTextLength
            Accessible.name: placeholderText
            onAccepted: editDialog.save()
        }
        function save() {
            editor.editItem(itemIndex, editField.text)
            close()
        }
        footer: DialogButtonBox {
            AppButton {
                objectName: "snapEditCancel"
                text: "Cancel"
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: editDialog.close()
            }
            AppButton {
                objectName: "snapEditSave"
                text: "Save"
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: editDialog.save()
            }
        }
    }
}
