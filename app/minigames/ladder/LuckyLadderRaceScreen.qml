import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// The lucky ladder race: the two racers, the guide, the snaking board, the
// 3D die on its table (tap it, or grab and flick it), and the status or the
// prize at the bottom.
Page {
    id: page
    objectName: "luckyLadderRaceScreen"
    title: raceState.title
    Accessible.name: title
    StackView.onActivated: diePanel.forceActiveFocus()

    readonly property alias raceState: raceState
    readonly property alias stage: stage
    readonly property color teal: "#64FFDA"
    readonly property color pink: "#FF4081"
    readonly property color amber: "#FFC107"

    LuckyLadderRaceScreenState {
        id: raceState
    }

    Component.onDestruction: raceState.close()

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.background }
            GradientStop { position: 1; color: Qt.rgba(AppTheme.secondary.r, AppTheme.secondary.g, AppTheme.secondary.b, 0.18) }
        }
    }

    header: MinigameAppBar {
        title: raceState.title
        accent: page.teal
        ShareResultButton {
            objectName: "ladder_share"
            visible: raceState.finished
            compact: true
            title: raceState.title
            result: raceState.shareResult
            detail: raceState.prize
            eyebrow: AppTheme.themeName
            label: "SHARE"
            colors: [raceState.playerWon ? page.teal : page.pink, AppTheme.secondary]
            stats: [raceState.shareStatistic]
            Layout.rightMargin: 4
            onSnackBarRequested: (text, durationMs) => Navigator.showSnackBar(text, durationMs)
        }
        IconAction {
            objectName: "ladder_rules"
            text: "How to play"
            iconName: "help_outline"
            onClicked: rules.open()
        }
        IconAction {
            objectName: "ladder_new_race"
            text: "New race"
            iconName: "refresh"
            enabled: !raceState.rolling
            onClicked: raceState.start()
        }
    }

    Item {
        id: content
        anchors.fill: parent

        readonly property var mode: raceState.layout(width, height)
        readonly property bool landscape: mode.landscape
        readonly property bool compact: mode.compact
        readonly property real margin: compact ? 14 : 18
        readonly property real gap: compact ? 8 : 10
        readonly property real leftX: landscape ? 10 : margin
        readonly property real innerWidth: landscape ? width - 20 : width - 2 * margin
        readonly property real leftWidth: landscape ? (innerWidth - 10) * 11 / 20 : innerWidth
        readonly property real rightX: landscape ? leftX + leftWidth + 10 : margin
        readonly property real rightWidth: landscape ? (innerWidth - 10) * 9 / 20 : innerWidth
        readonly property real statusHeight: compact ? 66 : 74
        readonly property real statusY: landscape ? height - 8 - statusHeight
                                                  : height - margin - (compact ? 10 : 12) - statusHeight
        readonly property real panelHeight: landscape ? statusY - 6 - (guide.y + guide.height + 6)
                                                      : (compact ? 170 : 210)
        readonly property real panelY: landscape ? guide.y + guide.height + 6
                                                 : statusY - (compact ? 10 : 12) - panelHeight
        readonly property real boardTop: landscape ? headerRow.y + headerRow.height + 6
                                                   : guide.y + guide.height + gap
        readonly property real boardBottom: landscape ? height - 8 : panelY - (compact ? 10 : 14)

        RowLayout {
            id: headerRow
            objectName: "ladder_header"
            x: content.leftX
            y: content.landscape ? 6 : content.margin
            width: content.leftWidth
            spacing: 10
            LadderRacerStatus {
                objectName: "ladder_status_player"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "You"
                position: raceState.playerPosition
                target: raceState.target
                shielded: raceState.playerShielded
                doubled: raceState.playerDouble
                snared: raceState.playerSnared
                accent: page.teal
            }
            LadderRacerStatus {
                objectName: "ladder_status_fate"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Fate"
                position: raceState.fatePosition
                target: raceState.target
                shielded: raceState.fateShielded
                doubled: raceState.fateDouble
                snared: raceState.fateSnared
                accent: page.pink
            }
        }

        Rectangle {
            id: guide
            objectName: "ladder_guide"
            x: content.rightX
            y: content.landscape ? 6 : headerRow.y + headerRow.height + content.gap
            width: content.rightWidth
            height: guideFlow.implicitHeight + 14
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.04)
            border.color: Qt.rgba(1, 1, 1, 0.08)
            Flow {
                id: guideFlow
                anchors.centerIn: parent
                width: Math.min(parent.width - 16, implicitRowWidth)
                readonly property real implicitRowWidth: {
                    let sum = 0
                    for (let i = 0; i < guideRepeater.count; ++i)
                        sum += guideRepeater.itemAt(i) ? guideRepeater.itemAt(i).implicitWidth + spacing : 0
                    return sum
                }
                spacing: 9
                Repeater {
                    id: guideRepeater
                    model: raceState.guideBits
                    Row {
                        required property var modelData
                        spacing: 4
                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: parent.modelData.icon
                            size: 13
                            color: Qt.rgba(1, 1, 1, 0.62)
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: parent.modelData.text
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.62)
                            font.pixelSize: 11
                            font.weight: Font.ExtraBold
                        }
                    }
                }
            }
        }

        LadderRaceBoard {
            raceState: raceState
            x: content.leftX + (content.leftWidth - width) / 2
            y: content.boardTop + (content.boardBottom - content.boardTop - height) / 2
            width: Math.max(0, Math.min(430, content.leftWidth, content.boardBottom - content.boardTop))
            height: width
        }

        PulseGlow {
            x: content.rightX
            y: content.panelY
            width: content.rightWidth
            height: Math.max(0, content.panelHeight)
            color: page.teal
            active: raceState.rolling && raceState.playerTurn
            minScale: 0.985
            maxScale: 1.015
            period: 1150

            Rectangle {
                id: diePanel
                objectName: "ladder_die_panel"
                width: parent.width
                height: parent.height
                radius: 22
                color: Qt.rgba(0, 0, 0, 0.28)
                border.color: Qt.rgba(1, 1, 1, 0.1)
                clip: true
                activeFocusOnTab: true
                focus: true

                Accessible.role: Accessible.Button
                Accessible.name: raceState.diePanelName
                Accessible.onPressAction: raceState.handleDieTap()
                Keys.onSpacePressed: raceState.handleDieTap()
                Keys.onReturnPressed: raceState.handleDieTap()
                Keys.onEnterPressed: raceState.handleDieTap()

                onWidthChanged: raceState.setPanelSize(width, height)
                onHeightChanged: raceState.setPanelSize(width, height)

                Dice3dStage {
                    id: stage
                    objectName: "ladder_dice_stage"
                    anchors.fill: parent
                    activeFocusOnTab: false
                    focus: false
                    Accessible.ignored: true
                    Component.onCompleted: raceState.attachStage(stage)
                }

                // Takes every pointer on the panel; the race decides what a
                // press, drag and release do.
                MouseArea {
                    objectName: "ladder_die_area"
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    preventStealing: true
                    onPressed: (mouse) => {
                        diePanel.forceActiveFocus()
                        raceState.pointerDown(0, mouse.x, mouse.y, mouse.button === Qt.LeftButton)
                    }
                    onPositionChanged: (mouse) => raceState.pointerMove(0, mouse.x, mouse.y)
                    onReleased: (mouse) => raceState.pointerUp(0, mouse.x, mouse.y)
                    onCanceled: raceState.pointerCancel(0)
                }

                Rectangle {
                    objectName: "ladder_turn_badge"
                    readonly property color accent: raceState.playerTurn ? page.teal : page.pink
                    x: 12
                    y: 10
                    width: turnRow.implicitWidth + 20
                    height: 28
                    radius: 14
                    color: Qt.rgba(0, 0, 0, 0.48)
                    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.52)
                    Row {
                        id: turnRow
                        anchors.centerIn: parent
                        spacing: 8
                        Text {
                            objectName: "ladder_turn_text"
                            text: raceState.turnBadge
                            textFormat: Text.PlainText
                            color: parent.parent.accent
                            font.pixelSize: 12
                            font.weight: Font.Black
                            font.letterSpacing: 0.8
                        }
                        Text {
                            objectName: "ladder_turn_roll"
                            visible: raceState.lastRoll > 0
                            text: raceState.lastRoll
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 12
                            font.weight: Font.Black
                        }
                    }
                }

                Item {
                    x: 84
                    y: 10
                    width: parent.width - 84 - 12
                    height: toast.implicitHeight
                    RollResultToast {
                        id: toast
                        objectName: "ladder_toast"
                        anchors.right: parent.right
                        text: raceState.toastText
                        accent: raceState.toastFromPlayer ? page.teal : page.pink
                    }
                }

                DiceViewResetButton {
                    objectName: "ladder_reset_view"
                    x: 12
                    y: parent.height - height - 10
                    resetAction: () => raceState.resetView()
                }

                Rectangle {
                    id: launchBadge
                    objectName: "ladder_launch_badge"
                    readonly property color accent: raceState.playerTurn ? page.teal : page.pink
                    readonly property bool bright: raceState.dieAvailable
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 12
                    anchors.bottomMargin: 10
                    width: launchRow.implicitWidth + 22
                    height: 30
                    radius: 15
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(launchBadge.accent.r, launchBadge.accent.g, launchBadge.accent.b, launchBadge.bright ? 0.95 : 0.34) }
                        GradientStop { position: 1; color: Qt.rgba(launchBadge.accent.r, launchBadge.accent.g, launchBadge.accent.b, launchBadge.bright ? 0.56 : 0.16) }
                    }
                    border.color: bright ? Qt.rgba(1, 1, 1, 0.5) : Qt.rgba(1, 1, 1, 0.12)
                    Row {
                        id: launchRow
                        anchors.centerIn: parent
                        spacing: 6
                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: raceState.launchBadgeIcon
                            size: 16
                            color: launchBadge.bright ? "#101010" : "#BDBDBD"
                        }
                        Text {
                            objectName: "ladder_launch_text"
                            anchors.verticalCenter: parent.verticalCenter
                            text: raceState.launchBadge
                            textFormat: Text.PlainText
                            color: launchBadge.bright ? "#101010" : "#BDBDBD"
                            font.pixelSize: 12
                            font.weight: Font.Black
                        }
                    }
                }
            }
        }

        Rectangle {
            id: statusPanel
            objectName: "ladder_status_panel"
            readonly property color tint: raceState.finished && !raceState.playerWon ? page.pink : page.amber
            x: content.rightX
            y: content.statusY
            width: content.rightWidth
            height: content.statusHeight
            radius: 18
            color: Qt.rgba(tint.r, tint.g, tint.b, raceState.finished ? 0.14 : 0.09)
            border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.36)
            Behavior on color { ColorAnimation { duration: 180 } }

            Text {
                objectName: "ladder_message"
                anchors.fill: parent
                anchors.margins: 10
                opacity: raceState.finished ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 180 } }
                text: raceState.message
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.82)
                font.pixelSize: content.compact ? 15 : 16
                font.weight: Font.ExtraBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Column {
                objectName: "ladder_reward"
                anchors.centerIn: parent
                width: parent.width - 20
                spacing: 4
                opacity: raceState.finished ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 180 } }
                Text {
                    objectName: "ladder_reward_headline"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: raceState.rewardHeadline
                    textFormat: Text.PlainText
                    color: raceState.playerWon ? "#FFECB3" : "#F8BBD0"
                    font.pixelSize: 13
                    font.weight: Font.Black
                    elide: Text.ElideRight
                }
                JuicyResultText {
                    objectName: "ladder_prize"
                    width: parent.width
                    height: 24
                    text: raceState.prize
                    glowColor: raceState.playerWon ? page.amber : page.pink
                    maxFontSize: 18
                    maxLines: 2
                }
            }
        }

        // Announced by screen readers when the race ends.
        Item {
            objectName: "ladder_result_alert"
            anchors.centerIn: statusPanel
            width: 1
            height: 1
            visible: raceState.finished
            Accessible.role: Accessible.AlertMessage
            Accessible.name: raceState.resultAlert
        }
    }

    ImpactBurst {
        anchors.fill: parent
        visible: raceState.burstTrigger > 0
        trigger: raceState.burstTrigger
        color: raceState.playerWon ? page.teal : page.pink
        alignment: Qt.point(0, 0.35)
        duration: 760
    }

    JuiceConfetti {
        anchors.fill: parent
        trigger: raceState.confettiTrigger
        duration: 3000
        particleCount: 40
        origin: Qt.point(0, -1)
        colors: ["#FF5252", "#FFD740", "#69F0AE", "#40C4FF", "#E040FB", "#FF4081"]
    }

    LadderRulesSheet {
        id: rules
        raceState: raceState
    }
}
