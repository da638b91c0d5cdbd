import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// The coin flip page: the 3D room filling the page behind a transparent app
// bar, the result panel at the bottom, the share button and the confetti.
Page {
    id: page
    objectName: "coinFlipScreen"
    title: screenState.title
    Accessible.name: title

    readonly property alias screenState: screenState
    readonly property alias stage: stage
    // Another room model than the app's own (tests of a missing room).
    property string roomSource: ""

    CoinFlipScreenState {
        id: screenState
    }

    Component.onDestruction: screenState.close()

    background: Rectangle { color: "#07080D" }

    header: PageAppBar {
        id: appBar
        title: ""
        JuiceTitle {
            id: juiceTitle
            parent: appBar
            anchors.centerIn: parent
            text: screenState.title
            accent: AppTheme.highlight
            Accessible.ignored: true
        }
        // The title as a heading (its drawn text goes through a shader).
        Item {
            parent: appBar
            anchors.fill: juiceTitle
            Accessible.role: Accessible.Heading
            Accessible.name: screenState.title
        }
    }

    // The page's body reaches up behind the transparent app bar.
    Item {
        id: stageArea
        objectName: "coin_stage_area"
        x: 0
        y: -appBar.height
        width: page.width
        height: page.height + appBar.height
        activeFocusOnTab: true
        focus: true

        Accessible.role: Accessible.Button
        Accessible.name: screenState.stageLabel
        Accessible.onPressAction: screenState.activate()
        Keys.onSpacePressed: screenState.activate()
        Keys.onReturnPressed: screenState.activate()
        Keys.onEnterPressed: screenState.activate()

        onWidthChanged: screenState.setSurfaceSize(width, height)
        onHeightChanged: screenState.setSurfaceSize(width, height)
        Component.onCompleted: screenState.setSurfaceSize(width, height)

        TactileGestureCue {
            anchors.fill: parent
            mode: TactileGestureCueMode.UpwardFlick
            enabled: !screenState.flipping && stage.sceneReady
            idleDelay: 4000
            cycle: 3000
            alignment: Qt.point(0, 0.35)
            offset: Qt.point(0, 0)
            color: AppTheme.highlight

            Coin3dStage {
                id: stage
                objectName: "coin_stage"
                anchors.fill: parent
                clip: true
                controller: screenState.controller
                modelSource: page.roomSource
                headsColor: AppTheme.highlight
                tailsColor: AppTheme.muted
                reducedMotion: screenState.reducedMotion
                onImpact: (alignment) => screenState.stageImpact(alignment)
            }

            ImpactBurst {
                anchors.fill: parent
                trigger: screenState.impactCount
                color: screenState.tails ? AppTheme.muted : AppTheme.highlight
                alignment: screenState.burstOrigin
                duration: 760
            }
        }

        // Takes every pointer over the stage and hands it to the stroke
        // handling (touch arrives as the primary pointer).
        MouseArea {
            objectName: "coin_stroke_area"
            anchors.fill: parent
            preventStealing: true
            onPressed: (mouse) => {
                screenState.pointerDown(0, mouse.x, mouse.y)
                stageArea.forceActiveFocus()
            }
            onPositionChanged: (mouse) => screenState.pointerMove(0, mouse.x, mouse.y)
            onReleased: (mouse) => screenState.pointerUp(0, mouse.x, mouse.y)
            onCanceled: screenState.pointerCancel(0)
        }

        BusyIndicator {
            objectName: "coin_loading"
            anchors.centerIn: parent
            running: !stage.sceneReady && stage.loadError.length === 0
            visible: running
        }

        Label {
            objectName: "coin_unavailable"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            visible: stage.loadError.length > 0
            text: screenState.roomUnavailableText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: Qt.rgba(1, 1, 1, 0.8)
            font.pixelSize: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // The result panel, darkened toward the bottom so its text reads over the room.
    Rectangle {
        id: panel
        objectName: "coin_panel"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: column.implicitHeight + 48
        enabled: screenState.resultShown
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.72) }
        }

        Column {
            id: column
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            width: Math.min(parent.width - 48, 560)
            spacing: 10

            JuicyResultText {
                objectName: "coin_result"
                width: parent.width
                text: screenState.resultText
                glowColor: screenState.tails ? AppTheme.muted : AppTheme.highlight
                maxFontSize: 46
                maxLines: 2
                Accessible.role: Accessible.StaticText
                Accessible.name: screenState.resultText
            }

            Label {
                objectName: "coin_hint"
                width: parent.width
                text: screenState.hint
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: Qt.rgba(1, 1, 1, 0.72)
                font.pixelSize: 16
                font.weight: 600
            }

            Item {
                width: parent.width
                height: 56

                JuiceButton {
                    id: flipAgain
                    objectName: "coin_flip_again"
                    anchors.centerIn: parent
                    visible: screenState.resultShown
                    enabled: !screenState.flipping
                    label: screenState.flipAgainLabel
                    icon: "replay"
                    colors: [AppTheme.highlight, AppTheme.muted]
                    activeFocusOnTab: visible
                    Keys.onSpacePressed: clicked()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: {
                        // Focus first: the button hides once the flip is reset.
                        stageArea.forceActiveFocus()
                        screenState.flipAgain()
                    }

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -4
                        radius: height / 2
                        color: "transparent"
                        border.color: "white"
                        border.width: 2
                        visible: flipAgain.activeFocus
                    }
                }
            }
        }
    }

    // Announced by screen readers when the result appears.
    Item {
        objectName: "coin_result_alert"
        anchors.centerIn: panel
        width: 1
        height: 1
        visible: screenState.resultShown
        Accessible.role: Accessible.AlertMessage
        Accessible.name: screenState.resultText
    }

    ShareFab {
        id: shareFab
        objectName: "coin_share"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        resultVisible: screenState.shareVisible
        visible: screenState.shareVisible
        title: screenState.title
        result: screenState.status
        colors: [AppTheme.highlight, AppTheme.muted]
        featureImage: screenState.faceImage
        eyebrow: screenState.shareEyebrow
        activeFocusOnTab: visible
        onSnackBarRequested: (text, durationMs) => Navigator.showSnackBar(text, durationMs)
    }

    JuiceConfetti {
        anchors.fill: parent
        trigger: screenState.confettiCount
        colors: [AppTheme.highlight, AppTheme.muted, AppTheme.primary, AppTheme.tertiary]
        origin: screenState.burstOrigin
        duration: 1900
        particleCount: 80
    }
}
