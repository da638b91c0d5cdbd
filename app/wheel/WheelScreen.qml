import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Window
import Velmora.App

// The decision wheel page. Every rule lives in WheelScreenState; this file lays
// out the stage, the panel and the overlays and wires input to the state.
Page {
    id: page
    objectName: "wheelScreen"
    title: wheelState.title
    Accessible.name: title

    property var options: []
    property string mode: "wheel"
    property string shareTitle: ""
    property string shareSubtitle: ""
    property bool acceptMode: false
    readonly property alias screenState: wheelState
    readonly property color accent: AppTheme.tertiary
    readonly property bool wide: wheelState.wideLayout(body.width, body.height)
    readonly property real panelWidth: wheelState.panelWidth(body.width, body.height)

    signal winnerAccepted(string winner)

    WheelScreenState {
        id: wheelState
        initialOptions: page.options
        mode: page.mode
        shareTitle: page.shareTitle
        shareSubtitle: page.shareSubtitle
        acceptMode: page.acceptMode
        onWinnerAccepted: (winner) => page.winnerAccepted(winner)
        onWorkshopRequested: (slots) => {
            workshop.remainingSlots = slots
            workshop.open()
        }
        onShowHintRequested: cueController.showNow()
    }

    TactileGestureCueController { id: cueController }

    function updateMetrics() {
        wheelState.setDisplayMetrics(Screen.devicePixelRatio,
                                     Math.min(page.Window.width, page.Window.height))
    }
    Component.onCompleted: updateMetrics()
    Connections {
        target: page.Window.window
        function onWidthChanged() { page.updateMetrics() }
        function onHeightChanged() { page.updateMetrics() }
    }

    Shortcut {
        sequences: [StandardKey.Paste]
        enabled: wheelState.canPaste && page.StackView.status === StackView.Active
        onActivated: wheelState.pasteFromClipboard()
    }

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0.0; color: AppTheme.background }
            GradientStop { position: 0.55; color: Qt.tint(AppTheme.background, Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.10)) }
            GradientStop { position: 1.0; color: Qt.tint(AppTheme.background, Qt.rgba(AppTheme.secondary.r, AppTheme.secondary.g, AppTheme.secondary.b, 0.14)) }
        }
    }

    header: PageAppBar {
        title: ""
        JuiceTitle {
            id: juiceTitle
            parent: page.header
            anchors.centerIn: parent
            text: wheelState.title
            accent: page.accent
            Accessible.ignored: true
        }
        HeadingMark {
            parent: page.header
            label: juiceTitle
        }
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.bottomMargin: 8

        Item {
            id: stageArea
            objectName: "wheelStageArea"
            x: 0
            y: 0
            width: page.wide ? body.width - page.panelWidth - 12 : body.width
            height: page.wide ? body.height : body.height - wheelState.narrowPanelHeight() - 8

            PulseGlow {
                anchors.centerIn: parent
                width: parent.width * 0.7
                height: parent.height * 0.7
                visible: wheelState.hasWinner
                active: wheelState.hasWinner
                color: page.accent
                minScale: 0.97
                maxScale: 1.05
                period: 1150
                Rectangle {
                    anchors.centerIn: parent
                    width: Math.min(parent.width, parent.height)
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.width: 3
                    border.color: Qt.rgba(page.accent.r, page.accent.g, page.accent.b, 0.5)
                }
            }

            Item {
                id: wheelCapture
                objectName: "wheelCapture"
                anchors.fill: parent

                TactileGestureCue {
                    anchors.fill: parent
                    visible: wheelState.stageShown
                    mode: TactileGestureCueMode.CircularSpin
                    controller: cueController
                    enabled: !wheelState.hasWinner && !wheelState.busy
                    idleDelay: 2000
                    cycle: 3000
                    alignment: Qt.point(0, -0.12)
                    color: "#61FFE3"

                    Loader {
                        anchors.fill: parent
                        active: wheelState.stageShown
                        sourceComponent: wheelState.workshopOpen ? backdropComponent : stageComponent
                    }
                }

                Label {
                    objectName: "wheelNeedsOptions"
                    anchors.centerIn: parent
                    visible: !wheelState.stageShown
                    text: wheelState.needsOptionsText
                    textFormat: Text.PlainText
                    color: "white"
                    opacity: 0.8
                    font.pixelSize: 20
                    font.weight: Font.Black
                    font.letterSpacing: 1.5
                }
            }

            ImpactBurst {
                anchors.fill: parent
                trigger: wheelState.impactShots
                color: page.accent
                alignment: Qt.point(0, 0)
                duration: 760
            }

            WheelPointerReadout {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                width: Math.min(implicitWidth, parent.width - 16)
                visible: !wheelState.hasWinner && wheelState.stageShown
                number: wheelState.pointerNumber
                label: wheelState.pointerLabel
                announcement: wheelState.pointerAnnouncement
                accentColor: page.accent
            }

            Loader {
                objectName: "wheelNarrowBanner"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 8
                active: !page.wide && wheelState.hasWinner
                sourceComponent: bannerComponent
                onLoaded: {
                    item.opacity = 0
                    item.scale = 0.82
                    narrowEnter.target = item
                    narrowEnter.restart()
                }
                ParallelAnimation {
                    id: narrowEnter
                    property Item target
                    NumberAnimation { target: narrowEnter.target; property: "opacity"; to: 1; duration: 420 }
                    NumberAnimation { target: narrowEnter.target; property: "scale"; to: 1; duration: 420; easing.type: Easing.OutBack }
                }
            }
        }

        Rectangle {
            id: panel
            objectName: "wheelPanel"
            x: page.wide ? body.width - page.panelWidth : 0
            y: page.wide ? 0 : stageArea.height + 8
            width: page.wide ? page.panelWidth : body.width
            height: page.wide ? body.height : wheelState.narrowPanelHeight()
            radius: 20
            color: "#B3100A18"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.08)

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 14
                spacing: 10

                Loader {
                    Layout.fillWidth: true
                    visible: page.wide
                    active: page.wide
                    sourceComponent: wheelState.hasWinner ? bannerComponent : readyComponent
                    onLoaded: {
                        item.opacity = 0
                        item.scale = 0.88
                        enterAnimation.target = item
                        enterAnimation.restart()
                    }
                    ParallelAnimation {
                        id: enterAnimation
                        property Item target
                        NumberAnimation { target: enterAnimation.target; property: "opacity"; to: 1; duration: 420 }
                        NumberAnimation { target: enterAnimation.target; property: "scale"; to: 1; duration: 420; easing.type: Easing.OutBack }
                    }
                }

                GridLayout {
                    Layout.fillWidth: true
                    columns: wheelState.headerStacked(panel.width) ? 1 : 2
                    rowSpacing: 4
                    Label {
                        objectName: "wheelOptionsHeader"
                        Layout.fillWidth: true
                        text: wheelState.header
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 17
                        font.weight: Font.Bold
                    }
                    RowLayout {
                        Layout.fillWidth: wheelState.headerStacked(panel.width)
                        spacing: 0
                        Repeater {
                            model: [
                                { name: "wheelShuffleButton", icon: "shuffle" },
                                { name: "wheelSortButton", icon: "sort_by_alpha" },
                                { name: "wheelPasteButton", icon: "content_paste" },
                                { name: "wheelAddButton", icon: "add_circle" },
                                { name: "wheelClearButton", icon: "delete_sweep" }
                            ]
                            delegate: IconAction {
                                required property var modelData
                                required property int index
                                Layout.fillWidth: wheelState.headerStacked(panel.width)
                                objectName: modelData.name
                                text: wheelState.controlLabels[index]
                                iconName: modelData.icon
                                iconColor: page.accent
                                enabled: [wheelState.canShuffle, wheelState.canSort, wheelState.canPaste,
                                          wheelState.canAdd, wheelState.canClear][index]
                                onClicked: {
                                    switch (index) {
                                    case 0: wheelState.shuffleOptions(); break
                                    case 1: wheelState.sortOptions(); break
                                    case 2: wheelState.pasteFromClipboard(); break
                                    case 3: wheelState.openWorkshop(); break
                                    case 4: wheelState.clearAll(); break
                                    }
                                }
                            }
                        }
                    }
                }

                Switch {
                    id: removeSwitch
                    objectName: "wheelRemoveWinnerSwitch"
                    Layout.fillWidth: true
                    text: wheelState.removeWinnerText
                    checked: wheelState.removeWinnerAfterSpin
                    enabled: !wheelState.busy
                    Accessible.name: text
                    Accessible.onPressAction: if (enabled) { toggle(); toggled() }
                    onToggled: wheelState.removeWinnerAfterSpin = checked
                    font.capitalization: Font.MixedCase
                }

                ListView {
                    id: optionList
                    objectName: "wheelOptionList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: wheelState.options
                    spacing: 4
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                    delegate: Rectangle {
                        required property string modelData
                        required property int index
                        width: optionList.width - 10
                        height: 44
                        radius: 12
                        color: Qt.rgba(1, 1, 1, 0.05)
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 8
                            spacing: 10
                            Rectangle {
                                implicitWidth: 28
                                implicitHeight: 28
                                radius: 14
                                color: Qt.rgba(page.accent.r, page.accent.g, page.accent.b, 0.85)
                                Label {
                                    anchors.centerIn: parent
                                    text: index + 1
                                    textFormat: Text.PlainText
                                    color: "#1B1030"
                                    font.pixelSize: 13
                                    font.weight: Font.Black
                                }
                            }
                            Label {
                                objectName: "wheelOptionLabel"
                                Layout.fillWidth: true
                                text: modelData
                                textFormat: Text.PlainText
                                color: "white"
                                elide: Text.ElideRight
                                font.pixelSize: 15
                            }
                            IconAction {
                                objectName: "wheelRemoveOptionButton"
                                text: "Remove option"
                                Accessible.description: modelData
                                iconName: "close"
                                iconSize: 20
                                enabled: !wheelState.busy
                                onClicked: wheelState.removeOption(index)
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: stageComponent
        Wheel3dStage {
            id: stage
            objectName: "wheelStage"
            Accessible.role: Accessible.Button
            Accessible.name: semanticsLabel
            Accessible.description: semanticsHint + ". " + selectedLabel
            Accessible.onPressAction: stage.semanticsTap()
            Component.onCompleted: wheelState.bindStage(stage)
            BusyIndicator {
                anchors.centerIn: parent
                width: 40
                height: 40
                running: !stage.stageReady
                visible: running
            }
            Rectangle {
                anchors.centerIn: parent
                width: Math.min(parent.width, parent.height) * 0.8
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: Qt.rgba(1, 1, 1, 0.6)
                visible: stage.activeFocus
            }
        }
    }

    Component {
        id: backdropComponent
        WheelWorkshopStageBackdrop { accentColor: page.accent }
    }

    Component {
        id: bannerComponent
        WheelWinnerBanner {
            screenState: wheelState
            winner: wheelState.winner
            accentColor: page.accent
            acceptMode: wheelState.acceptMode
            caption: wheelState.bannerCaption
            primaryLabel: wheelState.primaryLabel
            primaryIcon: wheelState.primaryIcon
            onShare: wheelState.shareWinner(wheelCapture)
            onPrimary: wheelState.acceptMode ? wheelState.acceptWinner() : wheelState.spinAgain()
            onSpinAgain: wheelState.spinAgain()
        }
    }

    Component {
        id: readyComponent
        WheelReadyCard {
            accentColor: page.accent
            moving: wheelState.busy
            caption: wheelState.readyCaption
            line: wheelState.readyLine
        }
    }

    MatrixVortex {
        parent: page
        anchors.fill: parent
        z: 10
        enabled: false
        intensity: wheelState.matrixIntensity
        direction: wheelState.matrixDirection
        color: page.accent
        seed: 7
    }

    JuiceConfetti {
        parent: page
        anchors.fill: parent
        z: 11
        enabled: false
        trigger: wheelState.confettiShots
        colors: wheelState.confettiColors
        origin: Qt.point(0, -0.35)
        duration: 1900
        particleCount: 80
    }

    WheelOptionWorkshop {
        id: workshop
        accentColor: page.accent
        onChoiceMade: (kind, text) => wheelState.workshopChosen(kind, text)
        onClosed: wheelState.workshopClosed()
    }
}
