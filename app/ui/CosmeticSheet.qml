import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// The "Themes" sheet's content: header with a close button and one tile per
// colour theme. The sheet around it is a ThemeSheet (or any BottomSheet).
Item {
    id: sheet
    objectName: "cosmeticSheet"

    signal closeRequested()

    readonly property alias controller: sheetState

    CosmeticSheetState {
        id: sheetState
    }

    RowLayout {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 18
        spacing: 0

        MaterialIcon {
            name: "palette"
            size: 26
            color: "#E040FB"
        }
        Item { implicitWidth: 10 }
        Label {
            id: themesTitle
            objectName: "themesTitle"
            text: "Themes"
            textFormat: Text.PlainText
            Accessible.ignored: true
            HeadingMark { label: themesTitle }
            Layout.fillWidth: true
            color: "white"
            font.pixelSize: 24
            font.weight: 900
        }
        Item { implicitWidth: 8 }
        IconAction {
            objectName: "closeThemes"
            text: "Close themes"
            iconName: "close"
            onClicked: sheet.closeRequested()
        }
    }

    ListView {
        id: list
        objectName: "themeList"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        anchors.topMargin: 14
        leftMargin: 20
        rightMargin: 20
        bottomMargin: 20
        spacing: 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: sheetState.themes
        ScrollIndicator.vertical: ScrollIndicator {}

        property string focusThemeId: ""

        delegate: Rectangle {
            id: tile
            required property var modelData
            required property int index
            objectName: "theme_tile_" + modelData.id
            width: ListView.view.width - list.leftMargin - list.rightMargin
            implicitHeight: tileRow.implicitHeight + 28
            radius: 16
            color: Qt.rgba(modelData.surface.r, modelData.surface.g, modelData.surface.b, 0.82)
            border.color: modelData.active ? modelData.primary : Qt.rgba(1, 1, 1, 0.18)
            border.width: modelData.active ? 1.8 : 1
            // The tile keeps the keyboard focus once its "Use" button has gone inactive.
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.name
            Accessible.description: modelData.description
            Accessible.selectable: true
            Accessible.selected: modelData.active
            Accessible.focusable: true
            Component.onCompleted: {
                if (modelData.id === list.focusThemeId) {
                    list.focusThemeId = ""
                    // After the list has settled its current item of the new model.
                    Qt.callLater(() => {
                        list.currentIndex = tile.index
                        tile.forceActiveFocus()
                    })
                }
            }

            Rectangle {
                anchors.fill: parent
                anchors.margins: -3
                radius: parent.radius + 3
                color: "transparent"
                border.width: 2
                border.color: "white"
                visible: tile.activeFocus
            }

            RowLayout {
                id: tileRow
                anchors.fill: parent
                anchors.margins: 14
                spacing: 0

                EmojiText {
                    text: tile.modelData.emoji
                    size: 30
                    Layout.alignment: Qt.AlignVCenter
                }
                Item { implicitWidth: 12 }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Flow {
                        Layout.fillWidth: true
                        spacing: 5
                        Label {
                            objectName: "theme_name_" + tile.modelData.id
                            text: tile.modelData.name
                            textFormat: Text.PlainText
                            width: Math.min(implicitWidth, parent.width)
                            rightPadding: 3
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: "white"
                            font.pixelSize: 16
                            font.weight: 900
                        }
                        Rectangle {
                            height: pillRow.implicitHeight + 8
                            width: pillRow.implicitWidth + 16
                            radius: height / 2
                            color: Qt.rgba(1, 1, 1, 0.1)
                            border.color: Qt.rgba(1, 1, 1, 0.12)
                            border.width: 1
                            Row {
                                id: pillRow
                                anchors.centerIn: parent
                                spacing: 4
                                MaterialIcon {
                                    name: "auto_awesome"
                                    size: 13
                                    color: Qt.rgba(1, 1, 1, 0.7)
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Label {
                                    text: tile.modelData.tag
                                    textFormat: Text.PlainText
                                    color: Qt.rgba(1, 1, 1, 0.7)
                                    font.pixelSize: 11
                                    font.weight: 800
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                        }
                    }
                    Item { implicitHeight: 4 }
                    Label {
                        Layout.fillWidth: true
                        text: tile.modelData.description
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: Qt.rgba(1, 1, 1, 0.62)
                        font.pixelSize: 12
                        font.weight: 700
                    }
                    Item { implicitHeight: 10 }
                    Row {
                        spacing: 6
                        Repeater {
                            model: [tile.modelData.primary, tile.modelData.secondary,
                                    tile.modelData.tertiary, tile.modelData.highlight]
                            delegate: Rectangle {
                                required property color modelData
                                width: 22
                                height: 22
                                radius: 11
                                color: modelData
                                border.color: Qt.rgba(1, 1, 1, 0.24)
                                border.width: 1
                            }
                        }
                    }
                }
                Item { implicitWidth: 10 }
                AppButton {
                    id: useButton
                    objectName: "theme_use_" + tile.modelData.id
                    Layout.preferredWidth: 116
                    Layout.preferredHeight: 42
                    Layout.alignment: Qt.AlignVCenter
                    enabled: !tile.modelData.active
                    text: tile.modelData.active ? "Active" : "Use"
                    Accessible.description: tile.modelData.name
                    Accessible.selectable: true
                    Accessible.selected: tile.modelData.active
                    leftPadding: 9
                    rightPadding: 9
                    topPadding: 8
                    bottomPadding: 8
                    topInset: 0
                    bottomInset: 0
                    onClicked: {
                        // The tiles are made anew once the theme changed; the new
                        // tile of this theme takes the focus this button had.
                        if (useButton.activeFocus)
                            list.focusThemeId = tile.modelData.id
                        sheetState.useTheme(tile.modelData.id)
                    }

                    background: Rectangle {
                        radius: 21
                        color: useButton.down ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                        border.width: 1
                        border.color: useButton.enabled ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.12)
                    }
                    contentItem: Row {
                        spacing: 6
                        anchors.centerIn: parent
                        MaterialIcon {
                            name: tile.modelData.active ? "check" : "palette"
                            size: 17
                            color: useButton.enabled ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.38)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            Accessible.ignored: true
                            text: useButton.text
                            textFormat: Text.PlainText
                            color: useButton.enabled ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.38)
                            font.pixelSize: 12
                            font.weight: 900
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }
    }
}
