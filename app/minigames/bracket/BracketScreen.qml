import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// The bracket page: set-up, the battle of the current match above the live
// map, and the champion. Views cross-fade; the outgoing one takes no input.
Page {
    id: page
    objectName: "bracketScreen"
    title: "Bracket"
    Accessible.name: title

    readonly property alias bracketState: bracketState
    readonly property color deepOrange: "#FF5722"
    readonly property color deepOrangeAccent: "#FF6E40"

    BracketScreenState {
        id: bracketState
        onSnackBarRequested: (text) => Navigator.showSnackBar(text)
        onViewKeyChanged: views.replace(page.viewFor(phase))
    }

    function viewFor(phase) {
        return phase === "battle" ? battleView : phase === "complete" ? championView : setupView
    }

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.background }
            GradientStop { position: 1; color: Qt.rgba(0.75, 0.21, 0.05, 0.55) }
        }
    }

    header: MinigameAppBar {
        title: "Bracket"
        accent: page.deepOrange
        IconAction {
            objectName: "bracket_new"
            visible: bracketState.phase !== "setup"
            text: "New bracket"
            iconName: "refresh"
            onClicked: bracketState.reset()
        }
    }

    StackView {
        id: views
        objectName: "bracket_views"
        anchors.fill: parent
        initialItem: setupView
        replaceEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 } }
        replaceExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 250 } }
    }

    JuiceConfetti {
        objectName: "bracket_confetti"
        anchors.fill: parent
        trigger: bracketState.confettiTrigger
        duration: 3000
        particleCount: 45
    }

    Component {
        id: setupView
        Flickable {
            objectName: "bracket_setup"
            enabled: StackView.status !== StackView.Deactivating
            StackView.onActivated: if (!activeFocus) forceActiveFocus()
            contentHeight: setupColumn.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollIndicator.vertical: ScrollIndicator {}

            ColumnLayout {
                id: setupColumn
                x: 16
                y: 8
                width: parent.width - 32
                spacing: 14

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: intro.implicitHeight + 32
                    radius: 18
                    color: Qt.rgba(1, 1, 1, 0.06)
                    border.color: Qt.rgba(1, 1, 1, 0.1)
                    ColumnLayout {
                        id: intro
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 6
                        Label {
                            text: "Tournament chooser"
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 20
                            font.weight: Font.Black
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "Paste names, foods, games, errands, or anything else. Each matchup advances one winner."
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            color: Qt.rgba(1, 1, 1, 0.7)
                            font.pixelSize: 14
                        }
                    }
                }

                Label {
                    text: "Choices"
                    textFormat: Text.PlainText
                    color: page.deepOrangeAccent
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    Layout.bottomMargin: -8
                }
                Rectangle {
                    Layout.fillWidth: true
                    // Eight to twelve lines show; the box scrolls beyond.
                    Layout.preferredHeight: Math.min(Math.max(choices.implicitHeight, 8 * choices.lineHeight + 24),
                                                     12 * choices.lineHeight + 24)
                    radius: 12
                    color: Qt.rgba(0, 0, 0, 0.25)
                    border.width: choices.activeFocus ? 2 : 1
                    border.color: choices.activeFocus ? page.deepOrangeAccent : Qt.rgba(1, 1, 1, 0.2)
                    ScrollView {
                        anchors.fill: parent
                        anchors.margins: 2
                        TextArea {
                            id: choices
                            objectName: "bracket_choices"
                            readonly property real lineHeight: font.pixelSize * 1.4
                            placeholderText: "One per line"
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.Wrap
                            text: bracketState.choicesText
                            font.pixelSize: 16
                            background: null
                            Accessible.name: "Choices"
                            Keys.onTabPressed: (event) => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
                            // Only the user's own typing lets the preset go.
                            onTextChanged: if (activeFocus) bracketState.editChoices(text)
                            Connections {
                                target: bracketState
                                function onChoicesTextChanged() { choices.text = bracketState.choicesText }
                            }
                        }
                    }
                }

                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: [4, 8, 16]
                        MinigameChip {
                            required property int modelData
                            objectName: "bracket_size_" + modelData
                            text: modelData + " choices"
                            selected: bracketState.targetSize === modelData
                            accent: page.deepOrangeAccent
                            onClicked: bracketState.setTargetSize(modelData)
                        }
                    }
                    Repeater {
                        model: bracketState.presets
                        MinigameChip {
                            required property var modelData
                            objectName: "bracket_preset_" + modelData.label
                            text: modelData.label
                            iconName: modelData.icon
                            onClicked: bracketState.loadPreset(modelData.index)
                        }
                    }
                    MinigameChip {
                        objectName: "bracket_paste"
                        text: "Paste"
                        iconName: "content_paste"
                        onClicked: bracketState.pasteOptions()
                    }
                    MinigameChip {
                        objectName: "bracket_shuffle"
                        text: "Shuffle"
                        iconName: "shuffle"
                        onClicked: bracketState.shuffleEntries()
                    }
                }

                AppButton {
                    objectName: "bracket_start"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56
                    text: "START BRACKET"
                    icon.source: ""
                    Material.background: page.deepOrange
                    Material.foreground: "white"
                    font.weight: Font.Black
                    font.letterSpacing: 1.5
                    font.pixelSize: 16
                    Accessible.name: text
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    contentItem: Item { implicitWidth: innerRow.implicitWidth; implicitHeight: innerRow.implicitHeight; Row { id: innerRow;
                        spacing: 10
                        anchors.centerIn: parent
                        MaterialIcon { name: "account_tree"; size: 22; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: "START BRACKET"
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 16
                            font.weight: Font.Black
                            font.letterSpacing: 1.5
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    } }
                    onClicked: bracketState.startBracket()
                }
            }
        }
    }

    Component {
        id: battleView
        Item {
            id: battle
            objectName: "bracket_battle"
            enabled: StackView.status !== StackView.Deactivating
            StackView.onActivated: if (!activeFocus) forceActiveFocus()
            readonly property bool compact: bracketState.isCompactBattle(height)

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: battle.compact ? 12 : 16
                spacing: battle.compact ? 10 : 14

                Label {
                    objectName: "bracket_heading"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: bracketState.heading
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 18
                    font.weight: Font.Black
                    font.letterSpacing: 1
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: battle.compact ? 10 : 14
                    BracketBattleCard {
                        objectName: "bracket_card_left"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        contender: bracketState.leftContender
                        shadeTop: "#2196F3"
                        shadeBottom: "#0D47A1"
                        shadow: "#1976D2"
                        direction: -1
                        screenState: bracketState
                        enabled: !bracketState.resolving
                        shaking: bracketState.resolving
                        onPicked: bracketState.pick(0)
                    }
                    Item {
                        Layout.preferredWidth: 70
                        Layout.fillHeight: true
                        Rectangle {
                            anchors.centerIn: parent
                            width: 70
                            height: 34
                            radius: 17
                            color: "#FFC107"
                            opacity: bracketState.resolving ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: 140 } }
                            Text {
                                anchors.centerIn: parent
                                text: "CLASH"
                                textFormat: Text.PlainText
                                color: "#1B0F0A"
                                font.pixelSize: 14
                                font.weight: Font.Black
                            }
                        }
                        Text {
                            objectName: "bracket_vs"
                            anchors.centerIn: parent
                            opacity: bracketState.resolving ? 0 : 1
                            Behavior on opacity { NumberAnimation { duration: 140 } }
                            text: "VS"
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 26
                            font.weight: Font.Black
                        }
                    }
                    BracketBattleCard {
                        objectName: "bracket_card_right"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        contender: bracketState.rightContender
                        shadeTop: "#F44336"
                        shadeBottom: "#B71C1C"
                        shadow: "#D32F2F"
                        direction: 1
                        screenState: bracketState
                        enabled: !bracketState.resolving
                        shaking: bracketState.resolving
                        onPicked: bracketState.pick(1)
                    }
                }

                AppButton {
                    objectName: "bracket_fate"
                    Layout.fillWidth: true
                    Layout.preferredHeight: battle.compact ? 48 : 52
                    flat: true
                    enabled: !bracketState.resolving
                    text: bracketState.resolving ? "Battling..." : "Let Fate Battle"
                    font.capitalization: Font.MixedCase
                    Accessible.name: text
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    background: Rectangle {
                        radius: 12
                        color: "transparent"
                        border.width: parent.activeFocus ? 2 : 1
                        border.color: parent.activeFocus ? "white" : Qt.rgba(1, 0.43, 0.25, 0.8)
                    }
                    contentItem: Item { implicitWidth: innerRow.implicitWidth; implicitHeight: innerRow.implicitHeight; Row { id: innerRow;
                        spacing: 8
                        anchors.centerIn: parent
                        BusyIndicator {
                            visible: bracketState.resolving
                            running: visible
                            width: 20
                            height: 20
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        MaterialIcon {
                            visible: !bracketState.resolving
                            name: "auto_awesome"
                            size: 20
                            color: page.deepOrangeAccent
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: bracketState.resolving ? "Battling..." : "Let Fate Battle"
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 16
                            font.weight: Font.Bold
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    } }
                    onClicked: bracketState.letFatePick()
                }

                BracketMap {
                    objectName: "bracket_battle_map"
                    Layout.fillWidth: true
                    Layout.preferredHeight: battle.compact ? 218 : 252
                    columns: bracketState.battleMap
                    compact: true
                    screenState: bracketState
                }
            }
        }
    }

    Component {
        id: championView
        Flickable {
            id: champion
            objectName: "bracket_champion"
            enabled: StackView.status !== StackView.Deactivating
            StackView.onActivated: if (!activeFocus) forceActiveFocus()
            contentHeight: Math.max(championColumn.implicitHeight + 48, height)
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: championColumn
                width: Math.min(parent.width - 32, 720)
                x: (parent.width - width) / 2
                y: Math.max(24, (champion.height - implicitHeight) / 2)
                spacing: 12

                MaterialIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "emoji_events"
                    size: 72
                    color: "#FFC107"
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "CHAMPION"
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.75)
                    font.pixelSize: 16
                    font.weight: Font.Black
                    font.letterSpacing: 4
                }
                Label {
                    objectName: "bracket_champion_name"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: bracketState.championName
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 40
                    font.weight: Font.Black
                }
                BracketMap {
                    objectName: "bracket_champion_map"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 260
                    columns: bracketState.championMap
                    compact: false
                    screenState: bracketState
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    AppButton {
                        objectName: "bracket_again"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: 48
                        text: "Again"
                        font.capitalization: Font.MixedCase
                        background: Rectangle {
                            radius: 22
                            color: Qt.rgba(1, 1, 1, parent.down ? 0.16 : 0.08)
                            border.width: parent.activeFocus ? 2 : 1
                            border.color: parent.activeFocus ? "white" : Qt.rgba(1, 1, 1, 0.24)
                        }
                        Accessible.name: text
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        contentItem: Item { implicitWidth: innerRow.implicitWidth; implicitHeight: innerRow.implicitHeight; Row { id: innerRow;
                            spacing: 8
                            anchors.centerIn: parent
                            MaterialIcon { name: "refresh"; size: 20; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                text: "Again"
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: 16
                                font.weight: Font.Bold
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        } }
                        onClicked: bracketState.reset()
                    }
                    ShareResultButton {
                        objectName: "bracket_share"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        title: "Bracket Champion"
                        result: bracketState.championName
                        detail: bracketState.shareDetail
                        eyebrow: AppTheme.themeName
                        label: "SHARE"
                        colors: [AppTheme.primary, AppTheme.tertiary]
                        compact: false
                        onSnackBarRequested: (text, durationMs) => Navigator.showSnackBar(text, durationMs)
                    }
                }
            }
        }
    }
}
