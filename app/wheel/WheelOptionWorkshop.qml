import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// The "BUILD YOUR WHEEL" dialog. It only reports the user's choice through
// `choiceMade` (kind is a WheelWorkshopKind, text the trimmed typed label for
// a typed option); closing it any other way reports nothing. Its state is made
// each time it opens and dropped when it closes.
AppDialog {
    id: dialog
    objectName: "wheelOptionWorkshop"

    property color accentColor: AppTheme.tertiary
    property int remainingSlots: 1

    signal choiceMade(int kind, string text)

    width: parent ? Math.min(parent.width - 48, 610) : 610
    height: parent ? Math.min(parent.height - 48, 720, implicitHeight) : 720
    padding: 0
    topPadding: 0
    bottomPadding: 0

    contentItem: Loader {
        id: bodyLoader
        active: dialog.visible
        sourceComponent: Flickable {
            id: scroller
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 48
            implicitHeight: contentHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollIndicator.vertical: ScrollIndicator {}

            WheelOptionWorkshopState {
                id: workshopState
                objectName: "wheelWorkshopState"
                remainingSlots: dialog.remainingSlots
                onSubmittedChanged: if (submitted) textField.focus = false
                onFinished: (kind, text) => {
                    if (!dialog.visible)
                        return
                    dialog.choiceMade(kind, text)
                    dialog.close()
                }
            }

            ColumnLayout {
                id: body
                x: 24
                y: 24
                width: scroller.width - 48
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    Rectangle {
                        implicitWidth: 44
                        implicitHeight: 44
                        radius: 22
                        color: dialog.accentColor
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: "auto_awesome"
                            size: 24
                            color: "#1B1030"
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "wheelWorkshopTitle"
                            Layout.fillWidth: true
                            text: workshopState.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: "white"
                            font.pixelSize: 20
                            font.weight: 900
                            font.letterSpacing: 1.2
                        }
                        Label {
                            Layout.fillWidth: true
                            text: workshopState.subtitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Qt.rgba(1, 1, 1, 0.68)
                            font.pixelSize: 13
                        }
                    }
                    IconAction {
                        objectName: "wheelWorkshopClose"
                        text: workshopState.closeLabel
                        iconName: "close"
                        onClicked: dialog.close()
                    }
                }

                Item { implicitHeight: 20 }

                Flow {
                    id: tiles
                    objectName: "wheelWorkshopTiles"
                    Layout.fillWidth: true
                    spacing: 10

                    Repeater {
                        model: workshopState.tiles
                        delegate: AbstractButton {
                            id: tile
                            required property var modelData
                            required property int index
                            objectName: "wheelWorkshopTile_" + index
                            width: workshopState.tileWidth(tiles.width)
                            implicitHeight: 76
                            Accessible.name: modelData.accessibleName
                            Accessible.onPressAction: tile.clicked()
                            onClicked: workshopState.chooseTile(index)

                            background: Rectangle {
                                radius: 18
                                color: Qt.rgba(tile.modelData.color.r, tile.modelData.color.g,
                                               tile.modelData.color.b, tile.down ? 0.22 : 0.12)
                                border.width: 1
                                border.color: Qt.rgba(tile.modelData.color.r, tile.modelData.color.g,
                                                      tile.modelData.color.b, 0.45)
                            }
                            contentItem: RowLayout {
                                spacing: 12
                                Rectangle {
                                    Layout.leftMargin: 14
                                    implicitWidth: 40
                                    implicitHeight: 40
                                    radius: 20
                                    color: tile.modelData.color
                                    MaterialIcon {
                                        anchors.centerIn: parent
                                        name: tile.modelData.icon
                                        size: 22
                                        color: "#1B1030"
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 1
                                    Label {
                                        Layout.fillWidth: true
                                        text: tile.modelData.eyebrow
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: tile.modelData.color
                                        font.pixelSize: 11
                                        font.weight: 900
                                        font.letterSpacing: 1.1
                                    }
                                    Label {
                                        objectName: "wheelWorkshopTileTitle"
                                        Layout.fillWidth: true
                                        text: tile.modelData.title
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: "white"
                                        font.pixelSize: 16
                                        font.weight: 800
                                    }
                                }
                                MaterialIcon {
                                    Layout.rightMargin: 14
                                    name: "add"
                                    size: 22
                                    color: Qt.rgba(1, 1, 1, 0.8)
                                }
                            }
                        }
                    }
                }

                Item { implicitHeight: 14 }

                AbstractButton {
                    id: mixCard
                    objectName: "wheelWorkshopMix"
                    Layout.fillWidth: true
                    implicitHeight: 78
                    Accessible.name: workshopState.mixAccessibleName
                    Accessible.onPressAction: mixCard.clicked()
                    onClicked: workshopState.chooseMix()

                    background: Rectangle {
                        radius: 20
                        opacity: mixCard.down ? 0.85 : 1
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: dialog.accentColor }
                            GradientStop { position: 1; color: workshopState.mixEndColor }
                        }
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        MaterialIcon {
                            Layout.leftMargin: 18
                            name: "bolt"
                            size: 30
                            color: "white"
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: workshopState.mixCaption
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, 0.85)
                                font.pixelSize: 11
                                font.weight: 900
                                font.letterSpacing: 1.2
                            }
                            Label {
                                Layout.fillWidth: true
                                text: workshopState.mixTitle
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: "white"
                                font.pixelSize: 16
                                font.weight: 800
                            }
                        }
                        MaterialIcon {
                            Layout.rightMargin: 18
                            name: "arrow_forward"
                            size: 24
                            color: "white"
                        }
                    }
                }

                Item { implicitHeight: 20 }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.16) }
                    Label {
                        text: workshopState.dividerLabel
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: 11
                        font.weight: 800
                        font.letterSpacing: 1.1
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.16) }
                }

                Item { implicitHeight: 14 }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    TextField {
                        id: textField
                        objectName: "wheelWorkshopTextField"
                        Layout.fillWidth: true
                        placeholderText: workshopState.textHint
                        maximumLength: workshopState.maxTextLength
                        inputMethodHints: Qt.ImhNoPredictiveText
                        EnterKey.type: Qt.EnterKeyDone
                        selectByMouse: true
                        text: workshopState.text
                        onTextEdited: workshopState.text = text
                        onAccepted: workshopState.submitManual(text)
                        Component.onCompleted: Qt.callLater(textField.forceActiveFocus)
                    }
                    IconAction {
                        objectName: "wheelWorkshopAddTyped"
                        text: workshopState.addTypedLabel
                        iconName: "add_circle"
                        iconColor: dialog.accentColor
                        enabled: workshopState.canSubmit
                        onClicked: workshopState.submitManual()
                    }
                }

                Item { implicitHeight: 12 }

                Label {
                    objectName: "wheelWorkshopSlotNote"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: workshopState.slotNote
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 12
                }
            }
        }
    }
}
