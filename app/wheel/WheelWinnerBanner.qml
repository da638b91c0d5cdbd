import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Velmora.App

// The result card: "FATE CHOSE" over the winner, share and (in accept mode)
// spin-again icon buttons, and the main button. Narrower than 390 the main
// button takes its own full-width row.
Item {
    id: banner
    objectName: "wheelWinnerBanner"

    property string winner
    property color accentColor: AppTheme.tertiary
    property bool acceptMode: false
    property string caption
    property string primaryLabel
    property string primaryIcon
    // The screen's state, which decides the narrow form and the label size.
    property WheelScreenState screenState
    readonly property bool narrow: screenState ? screenState.bannerNarrow(width) : false

    signal share()
    signal primary()
    signal spinAgain()

    implicitHeight: card.implicitHeight

    Accessible.role: Accessible.AlertMessage
    Accessible.name: caption + " " + winner

    RectangularGlow {
        anchors.fill: card
        glowRadius: 14
        cornerRadius: card.radius + glowRadius
        color: Qt.rgba(banner.accentColor.r, banner.accentColor.g, banner.accentColor.b, 0.28)
    }

    Rectangle {
        id: card
        width: parent.width
        implicitHeight: layout.implicitHeight + 28
        height: implicitHeight
        radius: 18
        color: "#E6120C1C"
        border.width: 2
        border.color: banner.accentColor

        GridLayout {
            id: layout
            anchors.fill: parent
            anchors.margins: 14
            columns: banner.narrow ? 1 : 2
            rowSpacing: 10
            columnSpacing: 10

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "wheelBannerCaption"
                        text: banner.caption
                        textFormat: Text.PlainText
                        color: banner.accentColor
                        font.pixelSize: 13
                        font.weight: Font.Black
                        font.letterSpacing: 1.5
                    }
                    JuicyResultText {
                        objectName: "wheelBannerWinner"
                        Layout.fillWidth: true
                        text: banner.winner
                        glowColor: banner.accentColor
                        maxFontSize: banner.screenState ? banner.screenState.bannerFontSize(banner.width) : 25
                        maxLines: 2
                        layer.enabled: true
                    }
                }
                IconAction {
                    objectName: "wheelShareButton"
                    text: "Share result"
                    iconName: "share"
                    onClicked: banner.share()
                }
                IconAction {
                    objectName: "wheelSpinAgainButton"
                    visible: banner.acceptMode
                    text: "Spin again"
                    iconName: "refresh"
                    onClicked: banner.spinAgain()
                }
            }
            JuiceButton {
                objectName: "wheelPrimaryButton"
                Layout.fillWidth: banner.narrow
                Layout.preferredWidth: banner.narrow ? -1 : 150
                Layout.preferredHeight: 52
                Layout.alignment: Qt.AlignVCenter
                icon: banner.primaryIcon
                label: banner.primaryLabel
                colors: [banner.accentColor, Qt.lighter(banner.accentColor, 1.3)]
                activeFocusOnTab: true
                Keys.onSpacePressed: banner.primary()
                Keys.onReturnPressed: banner.primary()
                onClicked: banner.primary()
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: height / 2
                    color: "transparent"
                    border.width: 2
                    border.color: "white"
                    visible: parent.activeFocus
                }
            }
        }
    }
}
