import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Velmora.App

// The two-player decision duel: name two options, play the puck game on one
// screen, and the first goal decides.
Page {
    id: page
    objectName: "duelScreen"
    title: "Decision Duel"
    Accessible.name: title
    // The shown page takes the keyboard, so Tab starts in it.
    StackView.onActivated: forceActiveFocus()

    readonly property alias duelState: duelState
    readonly property color pinkAccent: "#FF4081"
    readonly property color lightBlueAccent: "#40C4FF"

    DuelScreenState {
        id: duelState
        onSnackBarRequested: (text) => Navigator.showSnackBar(text)
    }

    background: Rectangle { color: AppTheme.background }

    header: MinigameAppBar {
        visible: duelState.phase === "setup"
        height: visible ? implicitHeight : 0
        title: "Decision Duel"
        accent: page.pinkAccent
    }

    // Set-up: the two halves fade towards blue above and red below.
    Item {
        id: setup
        objectName: "duel_setup"
        anchors.fill: parent
        visible: duelState.phase === "setup"
        enabled: visible
        readonly property var layout: duelState.setupLayout(width, height, Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0)
        readonly property bool compact: layout.compact
        readonly property bool shortColumn: layout.short

        Column {
            anchors.fill: parent
            Rectangle {
                width: parent.width; height: parent.height / 2
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0.05, 0.28, 0.63, 0.3) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
            Rectangle {
                width: parent.width; height: parent.height / 2
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0.72, 0.11, 0.11, 0.3) }
                }
            }
        }

        // Column layout.
        Flickable {
            id: columnLayout
            objectName: "duel_setup_column"
            visible: !setup.layout.wide
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 680)
            height: parent.height
            contentHeight: columnContent.height
            // The short column always scrolls; a full one only when it cannot fit.
            interactive: contentHeight > height
            clip: true
            ColumnLayout {
                id: columnContent
                x: setup.width < 420 ? 16 : 24
                width: columnLayout.width - 2 * x
                height: setup.shortColumn ? implicitHeight : Math.max(implicitHeight, columnLayout.height)
                spacing: 0
                Item { Layout.preferredHeight: setup.shortColumn ? (setup.compact ? 4 : 16) : (setup.compact ? 12 : 24) }
                DuelEmblem {
                    visible: !setup.shortColumn
                    Layout.alignment: Qt.AlignHCenter
                    compact: setup.compact
                }
                Item { visible: !setup.shortColumn; Layout.preferredHeight: setup.compact ? 12 : 18 }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: "Name your two options, then duel it out!"
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.5)
                    font.pixelSize: setup.compact ? 14 : 16
                }
                Item { Layout.preferredHeight: setup.compact ? 12 : 24 }
                DuelOptionField {
                    id: fieldA
                    objectName: "duel_option_a"
                    Layout.fillWidth: true
                    placeholder: "Option A"
                    swatch: "#2196F3"
                    light: "#90CAF9"
                    compact: setup.compact
                    text: "Option A"
                    onAccepted: duelState.startDuel(fieldA.text, fieldB.text)
                }
                Item { Layout.preferredHeight: setup.compact ? 12 : 24 }
                Rectangle {
                    id: vsBadge
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: setup.compact ? 52 : 64
                    Layout.preferredHeight: setup.compact ? 38 : 48
                    radius: height / 2
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: page.lightBlueAccent }
                        GradientStop { position: 1; color: page.pinkAccent }
                    }
                    scale: 0.82
                    Component.onCompleted: scale = 1
                    Behavior on scale { NumberAnimation { duration: 520; easing.type: Easing.OutBack } }
                    Text {
                        anchors.centerIn: parent
                        text: "VS"
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: setup.compact ? 17 : 20
                        font.weight: Font.Black
                        font.letterSpacing: 2
                    }
                }
                Item { Layout.preferredHeight: setup.compact ? 12 : 24 }
                DuelOptionField {
                    id: fieldB
                    objectName: "duel_option_b"
                    Layout.fillWidth: true
                    placeholder: "Option B"
                    swatch: "#F44336"
                    light: "#EF9A9A"
                    compact: setup.compact
                    text: "Option B"
                    onAccepted: duelState.startDuel(fieldA.text, fieldB.text)
                }
                Item { Layout.preferredHeight: setup.compact ? 14 : 32 }
                DuelHowToPlay { Layout.fillWidth: true; compact: setup.compact }
                Item {
                    Layout.fillHeight: !setup.shortColumn
                    Layout.preferredHeight: setup.shortColumn ? (setup.compact ? 16 : 24) : 0
                }
                DuelButton {
                    objectName: "duel_start"
                    Layout.fillWidth: true
                    Layout.preferredHeight: setup.compact ? 52 : 60
                    fill: "#D32F2F"
                    fontSize: setup.compact ? 20 : 22
                    onClicked: duelState.startDuel(fieldA.text, fieldB.text)
                }
                Item { Layout.preferredHeight: setup.compact ? 4 : 16 }
            }
        }

        // Wide layout: a side panel and the two contender cards.
        RowLayout {
            objectName: "duel_setup_wide"
            visible: setup.layout.wide
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.topMargin: 10
            anchors.bottomMargin: 16
            spacing: 14
            Rectangle {
                Layout.preferredWidth: 270
                Layout.fillHeight: true
                radius: 24
                color: Qt.rgba(0, 0, 0, 0.26)
                border.color: Qt.rgba(1, 1, 1, 0.12)
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 0
                    DuelEmblem { Layout.alignment: Qt.AlignHCenter; compact: true }
                    Item { Layout.preferredHeight: 9 }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: "ONE PUCK. TWO FATES."
                        textFormat: Text.PlainText
                        color: "white"
                        font.weight: Font.Black
                        font.letterSpacing: 1.3
                    }
                    Item { Layout.preferredHeight: 4 }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: "Score through the opposite goal to decide."
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.54)
                        font.pixelSize: 11
                        font.bold: true
                    }
                    Item { Layout.preferredHeight: 12 }
                    DuelHowToPlay { Layout.fillWidth: true; compact: true }
                    Item { Layout.fillHeight: true }
                    DuelButton {
                        objectName: "duel_start_wide"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 52
                        fill: "#C2185B"
                        fontSize: 19
                        showBolt: true
                        onClicked: duelState.startDuel(wideA.text, wideB.text)
                    }
                }
            }
            DuelContenderCard {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                field: DuelOptionField {
                    id: wideA
                    objectName: "duel_option_a_wide"
                    placeholder: "Option A"
                    swatch: "#2196F3"
                    light: "#90CAF9"
                    compact: true
                    text: fieldA.text
                    onTextEdited: fieldA.text = text
                    onAccepted: duelState.startDuel(wideA.text, wideB.text)
                }
                swatch: "#2196F3"
                light: "#90CAF9"
                deep: "#0D47A1"
                title: "BLUE CONTENDER"
                icon: "keyboard_double_arrow_down"
                caption: "Attack the red goal"
            }
            Rectangle {
                Layout.preferredWidth: 54
                Layout.preferredHeight: 54
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                radius: 27
                border.color: Qt.rgba(1, 1, 1, 0.7)
                border.width: 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: page.lightBlueAccent }
                    GradientStop { position: 1; color: page.pinkAccent }
                }
                Text {
                    anchors.centerIn: parent
                    text: "VS"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.Black
                    font.letterSpacing: 1.4
                }
            }
            DuelContenderCard {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                field: DuelOptionField {
                    id: wideB
                    objectName: "duel_option_b_wide"
                    placeholder: "Option B"
                    swatch: "#F44336"
                    light: "#EF9A9A"
                    compact: true
                    text: fieldB.text
                    onTextEdited: fieldB.text = text
                    onAccepted: duelState.startDuel(wideA.text, wideB.text)
                }
                swatch: "#F44336"
                light: "#EF9A9A"
                deep: "#B71C1C"
                title: "RED CONTENDER"
                icon: "keyboard_double_arrow_up"
                caption: "Attack the blue goal"
            }
        }
    }

    Loader {
        objectName: "duel_arena_loader"
        anchors.fill: parent
        active: duelState.phase === "game"
        sourceComponent: DuelArena { duel: duelState }
    }

    Loader {
        objectName: "duel_winner_loader"
        anchors.fill: parent
        active: duelState.phase === "winner"
        sourceComponent: DuelWinner { duel: duelState }
    }
}
