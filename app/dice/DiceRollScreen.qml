import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// The dice roll page: the 3D table in its arena (grab and toss, badges,
// impact flashes, the toss guide) beside or above the command deck, the room,
// theme and rules sheets, the share button and the confetti.
Page {
    id: page
    objectName: "diceRollScreen"
    title: rollState.title
    Accessible.name: title

    property string mode: "custom"
    property var counts: []
    property string roomId: ""
    property string finish: "classicWhite"
    readonly property alias rollState: rollState
    readonly property alias stage: stage
    readonly property bool side: rollState.sideDeck(width, height)
    readonly property bool compact: rollState.compactDeck(width, height)

    DiceRollScreenState {
        id: rollState
        stage: stage
        onSnackBarRequested: (text) => Navigator.showSnackBar(text, 4000)
    }
    Component.onCompleted: rollState.configure(mode, counts, roomId, finish)
    Component.onDestruction: rollState.close()

    Connections {
        target: AppTheme
        function onThemeChanged() { rollState.refreshLook() }
    }

    background: Rectangle {
        color: AppTheme.background
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(rollState.accent.r, rollState.accent.g, rollState.accent.b, 0.18) }
                GradientStop { position: 0.45; color: Qt.rgba(rollState.deepColor.r, rollState.deepColor.g, rollState.deepColor.b, 0.88) }
                GradientStop { position: 1.0; color: "#F206050A" }
            }
        }
    }

    header: PageAppBar {
        id: appBar
        title: ""
        implicitHeight: 76
        Column {
            id: titleColumn
            parent: appBar
            anchors.centerIn: parent
            spacing: 2
            JuiceTitle {
                id: juiceTitle
                anchors.horizontalCenter: parent.horizontalCenter
                text: rollState.title
                accent: rollState.accent
                Accessible.ignored: true
            }
            EmojiText {
                objectName: "dice_subtitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: rollState.subtitle
                size: 9
                weight: 900
                letterSpacing: 1.7
                color: Qt.rgba(rollState.accent.r, rollState.accent.g, rollState.accent.b, 0.88)
                Accessible.ignored: true
            }
        }
        Item {
            parent: appBar
            anchors.fill: titleColumn
            Accessible.role: Accessible.Heading
            Accessible.name: rollState.title
        }
        IconAction {
            objectName: "dice_room_button"
            text: "Dice room: " + rollState.roomName
            iconName: "meeting_room"
            iconColor: rollState.accent
            enabled: !rollState.rolling
            onClicked: {
                rollState.cancelHold()
                roomSheet.open()
            }
        }
        IconAction {
            objectName: "dice_theme_button"
            text: "Theme pack: " + AppTheme.themeName
            iconName: "palette"
            iconColor: AppTheme.primary
            enabled: !rollState.rolling
            onClicked: {
                rollState.cancelHold()
                themeLoader.active = true
                themeLoader.item.open()
            }
        }
    }

    GridLayout {
        id: body
        anchors.fill: parent
        anchors.margins: 12
        anchors.bottomMargin: rollState.bodyBottomMargin(page.side)
        columns: page.side ? 2 : 1
        columnSpacing: 12
        rowSpacing: 12

        // The arena: a rounded panel edged in the room's accent.
        Rectangle {
            id: arenaFrame
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 26
            color: Qt.rgba(0, 0, 0, 0.35)
            border.width: 2
            border.color: Qt.rgba(rollState.accent.r, rollState.accent.g, rollState.accent.b, 0.6)

            Item {
                id: arena
                objectName: "dice_arena"
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                activeFocusOnTab: true
                focus: true
                onWidthChanged: rollState.setArenaSize(width, height)
                onHeightChanged: rollState.setArenaSize(width, height)
                Component.onCompleted: rollState.setArenaSize(width, height)

                Accessible.role: Accessible.Button
                Accessible.name: stage.semanticsLabel
                Accessible.description: rollState.hasResult ? rollState.announcement : rollState.rollLabel
                Accessible.onPressAction: rollState.rollFromButton()
                Keys.onSpacePressed: rollState.rollFromButton()
                Keys.onReturnPressed: rollState.rollFromButton()
                Keys.onEnterPressed: rollState.rollFromButton()

                Dice3dStage {
                    id: stage
                    objectName: "dice_stage"
                    anchors.fill: parent
                    activeFocusOnTab: false
                    focus: false
                    Accessible.ignored: true
                }

                DiceRoomAtmosphere {
                    anchors.fill: parent
                    roomId: rollState.roomId
                    Accessible.ignored: true
                }

                DiceGlyphStorm {
                    objectName: "dice_glyph_storm"
                    anchors.fill: parent
                    intensity: rollState.stormIntensity
                    jackpotCount: rollState.instantWins
                    colors: rollState.glyphColors
                    seed: rollState.stormSeed
                    roomId: rollState.roomId
                    Accessible.ignored: true
                }

                MatrixVortex {
                    anchors.fill: parent
                    visible: rollState.showVortex
                    intensity: rollState.reducedMotion ? 0 : 0.24
                    direction: 1
                    color: AppTheme.primary
                }

                ImpactBurst {
                    anchors.fill: parent
                    trigger: rollState.impactCount
                    color: rollState.accent
                    alignment: rollState.impactAlignment
                    duration: 760
                }

                DiceTossGuide {
                    anchors.fill: parent
                    visible: rollState.holding
                    guide: rollState.tossGuide
                    color: rollState.accent
                }

                // Grab and toss: the primary button and touch hold the dice;
                // the other buttons and the wheel reach the stage's camera.
                MouseArea {
                    objectName: "dice_toss_area"
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton
                    preventStealing: true
                    onPressed: (mouse) => {
                        arena.forceActiveFocus()
                        rollState.pointerDown(0, mouse.x, mouse.y, true)
                    }
                    onPositionChanged: (mouse) => rollState.pointerMove(0, mouse.x, mouse.y)
                    onReleased: (mouse) => rollState.pointerUp(0, mouse.x, mouse.y)
                    onCanceled: rollState.pointerCancel(0)
                }

                Rectangle {
                    objectName: "dice_arena_badge"
                    x: 14
                    y: 14
                    width: badgeRow.implicitWidth + 20
                    height: 28
                    radius: 14
                    color: Qt.rgba(0, 0, 0, 0.7)
                    border.color: rollState.accent
                    Row {
                        id: badgeRow
                        anchors.centerIn: parent
                        spacing: 6
                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: rollState.rolling ? "motion_photos_on" : "casino"
                            size: 14
                            color: "white"
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: rollState.arenaBadge
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 11
                            font.weight: 900
                        }
                    }
                }

                IconAction {
                    objectName: "dice_reset_view"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 8
                    text: "Reset 3D view"
                    iconName: "center_focus_strong"
                    onClicked: rollState.resetView()
                }

                Rectangle {
                    objectName: "dice_power_badge"
                    visible: rollState.holding
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 16
                    width: powerLabel.implicitWidth + 24
                    height: 26
                    radius: 13
                    color: rollState.accent
                    Label {
                        id: powerLabel
                        anchors.centerIn: parent
                        text: rollState.powerText
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 10
                        font.weight: 900
                    }
                }

                // What a screen reader announces for each result.
                RollResultToast {
                    objectName: "dice_roll_toast"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: hint.top
                    anchors.bottomMargin: 10
                    text: rollState.hasResult ? rollState.announcement : ""
                    accent: rollState.accent
                }

                Label {
                    id: hint
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    anchors.bottomMargin: 12
                    horizontalAlignment: Text.AlignHCenter
                    text: rollState.arenaHint
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Qt.rgba(1, 1, 1, 0.72)
                    font.pixelSize: 11
                    font.weight: 800
                    opacity: rollState.rolling ? 0 : 1
                    Behavior on opacity { NumberAnimation { duration: 220 } }
                }

                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.color: "white"
                    border.width: 2
                    radius: 22
                    visible: arena.activeFocus
                }
            }
        }

        DiceCommandDeck {
            id: deck
            Layout.fillWidth: !page.side
            Layout.fillHeight: page.side
            Layout.preferredWidth: page.side ? rollState.deckWidth(page.width) : -1
            rollState: rollState
            side: page.side
            compact: page.compact
            onRulesRequested: rulesLoader.open()
        }
    }

    ShareFab {
        objectName: "dice_share"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        resultVisible: rollState.shareVisible
        visible: rollState.shareVisible
        title: rollState.title
        result: rollState.shareResult
        detail: rollState.shareDetail
        colors: [rollState.accent, AppTheme.secondary]
        captureItem: arena
        captureCrop: rollState.shareCaptureCrop
        captureScale: rollState.shareCaptureScale
        eyebrow: rollState.shareEyebrow
        activeFocusOnTab: visible
        onSnackBarRequested: (text, durationMs) => Navigator.showSnackBar(text, durationMs)
    }

    JuiceConfetti {
        anchors.fill: parent
        trigger: rollState.resultCount
        colors: [rollState.accent, AppTheme.secondary, AppTheme.tertiary, "white"]
        origin: Qt.point(0, -0.15)
        duration: 1900
        particleCount: 80
    }

    JuiceConfetti {
        anchors.fill: parent
        trigger: rollState.celebrationCount
        colors: [AppTheme.primary, AppTheme.secondary, AppTheme.tertiary, rollState.accent]
        origin: Qt.point(0, -1)
        duration: 2000
        particleCount: 60
    }

    DiceRoomSheet {
        id: roomSheet
        rooms: rollState.rooms
        currentId: rollState.roomId
        onRoomChosen: (id) => {
            roomSheet.close()
            rollState.chooseRoom(id)
        }
        onClosed: arena.forceActiveFocus()
    }

    DiceCeeLoRulesSheet {
        id: rulesLoader
        rows: rollState.ceeLoRules
        note: rollState.ceeLoNote
        onClosed: arena.forceActiveFocus()
    }

    Loader {
        id: themeLoader
        active: false
        sourceComponent: ThemeSheet {
            onClosed: {
                rollState.refreshLook()
                arena.forceActiveFocus()
            }
        }
    }
}
