import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Velmora.App

// The winner of the duel in the winning side's colours, with confetti.
Item {
    id: winner
    objectName: "duel_winner"
    property DuelScreenState duel
    readonly property bool blue: duel.winnerIsBlue
    readonly property color c900: blue ? "#0D47A1" : "#B71C1C"
    readonly property color c700: blue ? "#1976D2" : "#D32F2F"
    readonly property color c600: blue ? "#1E88E5" : "#E53935"
    readonly property color c300: blue ? "#64B5F6" : "#E57373"
    readonly property color c100: blue ? "#BBDEFB" : "#FFCDD2"
    readonly property bool shortView: duel.isShortWinner(height)

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "black" }
            GradientStop { position: 0.5; color: winner.c900 }
            GradientStop { position: 1; color: winner.c600 }
        }
    }
    RadialGradient {
        x: -120
        y: -120
        width: 360
        height: 360
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.13) }
            GradientStop { position: 0.5; color: "transparent" }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(content.implicitHeight + content.y + (winner.shortView ? 80 : 40), height)
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: content
            width: Math.min(winner.width - 48, 680)
            x: (winner.width - width) / 2
            y: Math.max(winner.shortView ? 12 : 32, (winner.height - implicitHeight) / 2)
            spacing: 0
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: winner.shortView ? 66 : 96
                Layout.preferredHeight: Layout.preferredWidth
                radius: width / 2
                color: Qt.rgba(1, 0.76, 0.03, 0.14)
                border.width: 2
                border.color: Qt.rgba(1, 0.84, 0.25, 0.58)
                MaterialIcon { anchors.centerIn: parent; name: "emoji_events"; size: winner.shortView ? 38 : 58; color: "#FFD54F" }
            }
            Item { Layout.preferredHeight: winner.shortView ? 10 : 22 }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: "FATE HAS SPOKEN"
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
                font.weight: Font.Black
                font.letterSpacing: 4
            }
            Item { Layout.preferredHeight: winner.shortView ? 6 : 14 }
            JuicyResultText {
                objectName: "duel_winner_name"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                text: winner.duel.winnerName
                glowColor: "#FFD54F"
                maxFontSize: winner.shortView ? 30 : 42
                maxLines: 2
            }
            Item { Layout.preferredHeight: winner.shortView ? 7 : 12 }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: winner.duel.matchupLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: winner.shortView ? 12 : 15
                font.weight: Font.ExtraBold
                font.letterSpacing: 0.6
            }
            Item { Layout.preferredHeight: winner.shortView ? 10 : 20 }
            Flow {
                Layout.alignment: Qt.AlignHCenter
                spacing: 10
                Repeater {
                    model: [{ icon: "sports_hockey", label: winner.duel.hitsLabel },
                            { icon: "timer", label: winner.duel.durationLabel }]
                    Rectangle {
                        required property var modelData
                        width: chipRow.implicitWidth + 24
                        height: chipRow.implicitHeight + 14
                        radius: height / 2
                        color: Qt.rgba(0, 0, 0, 0.24)
                        border.color: Qt.rgba(1, 1, 1, 0.24)
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 7
                            MaterialIcon { name: modelData.icon; size: 15; color: "#FFD740"; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.label
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: 11
                                font.weight: Font.Black
                                font.letterSpacing: 1.0
                            }
                        }
                    }
                }
            }
            Item { Layout.preferredHeight: winner.shortView ? 12 : 28 }
            JuiceButton {
                id: again
                objectName: "duel_play_again"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 240
                icon: "replay"
                label: "PLAY AGAIN"
                colors: [winner.c300, "#FFD740"]
                activeFocusOnTab: true
                focus: true
                Keys.onSpacePressed: clicked()
                Keys.onReturnPressed: clicked()
                onClicked: winner.duel.playAgain()
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: height / 2
                    color: "transparent"
                    border.color: "white"
                    border.width: 2
                    visible: again.activeFocus
                }
            }
            Item { Layout.preferredHeight: winner.shortView ? 6 : 12 }
            AppButton {
                objectName: "duel_back_to_choices"
                Layout.alignment: Qt.AlignHCenter
                flat: true
                text: "BACK TO CHOICES"
                Accessible.name: text
                Keys.onReturnPressed: clicked()
                contentItem: Item { implicitWidth: innerRow.implicitWidth; implicitHeight: innerRow.implicitHeight; Row { id: innerRow;
    anchors.centerIn: parent
                    spacing: 6
                    MaterialIcon { name: "home"; size: 18; color: Qt.rgba(1, 1, 1, 0.6); anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "BACK TO CHOICES"
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.weight: Font.Bold
                    }
                } }
                onClicked: Navigator.pop()
            }
        }
    }

    ShareFab {
        objectName: "duel_share"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        resultVisible: true
        title: "Decision Duel"
        result: winner.duel.shareResult
        detail: winner.duel.shareDetail
        colors: [winner.c700, winner.c900]
        stats: winner.duel.shareStats
        eyebrow: AppTheme.themeName
        onSnackBarRequested: (text, durationMs) => Navigator.showSnackBar(text, durationMs)
    }

    JuiceConfetti {
        id: confetti
        anchors.fill: parent
        Component.onCompleted: trigger = 1
        duration: 3000
        particleCount: 40
        colors: [winner.c300, winner.c100, "white", "#FFC107"]
    }
}
