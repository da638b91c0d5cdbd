import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// The dice set-up page: quick sets, a count per kind, the finish and the
// room, then the throw (or, in pick mode, the choice handed back), and the
// two street games.
Page {
    id: page
    objectName: "diceSetupScreen"
    title: setupState.title
    Accessible.name: title

    property var initialCounts: []
    property string initialFinish: ""
    property string initialRoomId: ""
    property bool pickMode: false
    readonly property alias setupState: setupState
    readonly property bool wide: width >= setupState.wideWidth

    DiceSetupScreenState { id: setupState }
    Component.onCompleted: setupState.configure(initialCounts, initialFinish, initialRoomId, pickMode)

    background: Rectangle { color: AppTheme.background }

    header: PageAppBar {
        id: appBar
        title: ""
        JuiceTitle {
            id: juiceTitle
            parent: appBar
            anchors.centerIn: parent
            text: setupState.title
            accent: AppTheme.primary
            Accessible.ignored: true
        }
        Item {
            parent: appBar
            anchors.fill: juiceTitle
            Accessible.role: Accessible.Heading
            Accessible.name: setupState.title
        }
    }

    component SectionHeader: Label {
        textFormat: Text.PlainText
        color: AppTheme.primary
        font.pixelSize: 13
        font.weight: 900
        font.letterSpacing: 1.8
    }

    component Composer: Column {
        id: composer
        spacing: 14

        SectionHeader { text: "QUICK SETS" }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: setupState.presetLabels
                DiceChoiceChip {
                    required property string modelData
                    required property int index
                    objectName: "dice_preset_" + modelData
                    text: modelData
                    checked: setupState.selectedPreset === index
                    onClicked: setupState.selectPreset(index)
                }
            }
        }

        RowLayout {
            width: parent.width
            SectionHeader { text: "CUSTOM MIX"; Layout.fillWidth: true }
            Label {
                objectName: "dice_count_label"
                text: setupState.countLabel
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 13
                font.weight: 800
            }
        }

        Rectangle {
            width: parent.width
            height: countGrid.implicitHeight + 20
            radius: 16
            color: Qt.rgba(1, 1, 1, 0.05)
            border.color: Qt.rgba(1, 1, 1, 0.12)

            GridLayout {
                id: countGrid
                anchors.fill: parent
                anchors.margins: 10
                columns: page.wide ? 1 : 2
                columnSpacing: 12
                rowSpacing: 6
                Repeater {
                    model: setupState.kinds
                    RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 6
                        Rectangle {
                            visible: page.wide
                            width: 44; height: 32; radius: 8
                            color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.25)
                            Label {
                                anchors.centerIn: parent
                                text: "d" + modelData.sides
                                textFormat: Text.PlainText
                                color: "white"; font.weight: 900
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: page.wide ? modelData.caption : "d" + modelData.sides
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 15
                            font.weight: page.wide ? 600 : 900
                            elide: Text.ElideRight
                        }
                        IconAction {
                            objectName: "dice_remove_" + modelData.name
                            text: "Remove d" + modelData.sides
                            iconName: "remove_circle_outline"
                            enabled: modelData.canRemove
                            onClicked: setupState.changeCount(modelData.name, -1)
                        }
                        Label {
                            objectName: "dice_count_" + modelData.name
                            Layout.preferredWidth: 24
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData.count
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 18
                            font.weight: 900
                        }
                        IconAction {
                            objectName: "dice_add_" + modelData.name
                            text: "Add d" + modelData.sides
                            iconName: "add_circle_outline"
                            enabled: modelData.canAdd
                            onClicked: setupState.changeCount(modelData.name, 1)
                        }
                    }
                }
            }
        }

        SectionHeader { text: "DICE FINISH" }
        Row {
            spacing: 8
            DiceChoiceChip {
                objectName: "dice_finish_classicWhite"
                text: "Classic white"
                iconName: "casino"
                checked: setupState.finish === "classicWhite"
                onClicked: setupState.chooseFinish("classicWhite")
            }
            DiceChoiceChip {
                objectName: "dice_finish_themed"
                text: "Theme color"
                iconName: "palette"
                checked: setupState.finish === "themed"
                onClicked: setupState.chooseFinish("themed")
            }
        }

        SectionHeader { text: "ROOM" }
        Row {
            id: roomRow
            width: parent.width
            spacing: 10
            Repeater {
                model: setupState.rooms
                DiceRoomTile {
                    required property var modelData
                    width: (roomRow.width - 2 * roomRow.spacing) / 3
                    height: page.wide ? 116 : 76
                    room: modelData
                    current: setupState.roomId === modelData.id
                    onClicked: setupState.chooseRoom(modelData.id)
                }
            }
        }

        DiceActionButton {
            objectName: "dice_throw_wide"
            visible: page.wide
            anchors.horizontalCenter: parent.horizontalCenter
            icon: "casino"
            label: setupState.throwLabel
            colors: [AppTheme.primary, AppTheme.secondary]
            onClicked: setupState.throwDice()
        }
    }

    component GameModes: Column {
        spacing: 14
        Label {
            text: "STREET GAMES"
            textFormat: Text.PlainText
            color: AppTheme.secondary
            font.pixelSize: 13
            font.weight: 900
            font.letterSpacing: 1.8
        }
        GridLayout {
            width: parent.width
            columns: page.wide ? 1 : 2
            columnSpacing: 12
            rowSpacing: 12
            Repeater {
                model: setupState.games
                DiceGameCard {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredHeight: page.wide ? 178 : 138
                    game: modelData
                    narrow: !page.wide
                    onClicked: setupState.openGame(modelData.mode)
                }
            }
        }
    }

    // Wide, normal: the composer (6 parts) and the street games (4 parts).
    RowLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 24
        visible: page.wide && !page.pickMode
        Flickable {
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.preferredWidth: 6
            contentHeight: wideComposer.implicitHeight
            clip: true
            Composer { id: wideComposer; width: parent.width }
        }
        Flickable {
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.preferredWidth: 4
            contentHeight: wideGames.implicitHeight
            clip: true
            GameModes { id: wideGames; width: parent.width }
        }
    }

    // Wide, pick mode: the composer alone, centred.
    Flickable {
        anchors.fill: parent
        anchors.margins: 20
        visible: page.wide && page.pickMode
        contentHeight: pickComposer.implicitHeight
        clip: true
        Composer {
            id: pickComposer
            width: Math.min(parent.width, 640)
            x: (parent.width - width) / 2
        }
    }

    // Narrow: one scrolling list above the throw bar.
    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: !page.wide
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: narrowColumn.implicitHeight + 32
            clip: true
            Column {
                id: narrowColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 24
                Composer { width: parent.width }
                GameModes { width: parent.width; visible: !page.pickMode }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 80
            DiceActionButton {
                objectName: "dice_throw_bar"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 420)
                icon: "casino"
                label: setupState.throwLabel
                colors: [AppTheme.primary, AppTheme.secondary]
                onClicked: setupState.throwDice()
            }
        }
    }
}
