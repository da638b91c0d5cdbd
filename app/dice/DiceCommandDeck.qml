import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.App

// The dice roll screen's command deck: eyebrow, the result, its detail, the
// cee-lo rules button, the set card or the game status, the roll button and
// the loading bar. Every text comes from the screen's state.
Rectangle {
    id: deck
    objectName: "dice_deck"

    required property DiceRollScreenState rollState
    property bool side: false
    property bool compact: false
    signal rulesRequested()

    radius: 22
    color: Qt.rgba(0, 0, 0, 0.45)
    border.color: Qt.rgba(rollState.accent.r, rollState.accent.g, rollState.accent.b, 0.35)
    implicitHeight: column.implicitHeight + 28

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: deck.side ? parent.verticalCenter : undefined
        anchors.top: deck.side ? undefined : parent.top
        anchors.margins: 14
        anchors.topMargin: 14
        spacing: deck.compact ? 6 : 10

        Label {
            objectName: "dice_eyebrow"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: deck.rollState.eyebrow
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: deck.rollState.accent
            font.pixelSize: 12
            font.weight: 900
            font.letterSpacing: 1.8
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: deck.compact ? 46 : (deck.side ? 92 : 48)
            MaterialIcon {
                anchors.centerIn: parent
                visible: !deck.rollState.hasResult && !deck.rollState.rolling
                name: "casino"
                size: 32
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            Label {
                anchors.centerIn: parent
                visible: deck.rollState.rolling
                text: deck.rollState.heroText
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 20
                font.weight: 900
            }
            JuicyResultText {
                objectName: "dice_hero"
                anchors.fill: parent
                visible: deck.rollState.hasResult && !deck.rollState.rolling
                text: visible ? deck.rollState.heroText : ""
                glowColor: deck.rollState.accent
                maxLines: 1
                maxFontSize: deck.rollState.heroIsHand ? (deck.compact ? 24 : deck.side ? 42 : 28)
                                                       : (deck.compact ? 34 : deck.side ? 56 : 38)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Label {
            objectName: "dice_detail"
            visible: !deck.compact
            Layout.fillWidth: true
            Layout.preferredHeight: deck.side ? Math.max(36, 2.5 * fontMetrics.height) : Math.max(18, 1.25 * fontMetrics.height)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: deck.rollState.detailText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: deck.side ? 4 : 2
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: deck.rollState.hasResult ? 14 : 13
            font.weight: deck.rollState.hasResult ? 600 : 400
            FontMetrics { id: fontMetrics; font.pixelSize: 14 }
        }

        AppButton {
            objectName: "dice_rules"
            visible: deck.rollState.isCeeLo && !deck.compact
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: "RULES"
            icon.source: ""
            font.pixelSize: 13
            font.weight: 800
            Material.foreground: deck.rollState.accent
            onClicked: deck.rulesRequested()
        }

        // Custom rolls: the set, tapped to change it.
        AbstractButton {
            id: setCard
            objectName: "dice_change_set"
            visible: deck.rollState.isCustom
            enabled: !deck.rollState.rolling
            Layout.fillWidth: true
            implicitHeight: deck.compact ? 36 : 44
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Change dice"
            Accessible.description: deck.rollState.setCardText
            Accessible.onPressAction: if (setCard.enabled) setCard.clicked()
            Keys.onReturnPressed: if (setCard.enabled) setCard.clicked()
            Keys.onEnterPressed: if (setCard.enabled) setCard.clicked()
            onClicked: deck.rollState.changeSet()
            background: Rectangle {
                radius: 12
                color: Qt.rgba(deck.rollState.accent.r, deck.rollState.accent.g, deck.rollState.accent.b, 0.12)
                border.color: Qt.rgba(deck.rollState.accent.r, deck.rollState.accent.g, deck.rollState.accent.b, 0.5)
                FocusRing { target: setCard; radius: 15 }
            }
            contentItem: RowLayout {
                spacing: 8
                MaterialIcon { name: "tune"; size: 18; color: deck.rollState.accent; Layout.leftMargin: 10 }
                Label {
                    objectName: "dice_set_text"
                    Layout.fillWidth: true
                    text: deck.rollState.setCardText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: deck.compact ? 11 : 13
                    font.weight: 900
                    Accessible.ignored: true
                }
                MaterialIcon {
                    name: "chevron_right"; size: 20; color: "white"
                    opacity: setCard.enabled ? 1 : 0.4
                    Layout.rightMargin: 8
                }
            }
        }

        // Games: the status of the game in play.
        Rectangle {
            objectName: "dice_status_card"
            visible: !deck.rollState.isCustom
            Layout.fillWidth: true
            implicitHeight: statusColumn.implicitHeight + 20
            radius: 12
            color: Qt.rgba(deck.rollState.statusColor.r, deck.rollState.statusColor.g, deck.rollState.statusColor.b, 0.10)
            border.color: Qt.rgba(deck.rollState.statusColor.r, deck.rollState.statusColor.g, deck.rollState.statusColor.b, 0.42)
            Column {
                id: statusColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.margins: 10
                spacing: 4
                Label {
                    objectName: "dice_status_title"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: deck.rollState.statusTitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: deck.rollState.statusColor
                    font.pixelSize: deck.compact ? 13 : 16
                    font.weight: 900
                }
                Label {
                    objectName: "dice_status_description"
                    visible: !deck.compact
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: deck.rollState.statusDescription
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 12
                }
            }
        }

        DiceActionButton {
            objectName: "dice_roll_button"
            Layout.fillWidth: true
            enabled: deck.rollState.canRoll
            icon: deck.rollState.rolling ? "motion_photos_on" : "casino"
            label: deck.rollState.rollLabel
            colors: [deck.rollState.accent, AppTheme.secondary]
            onClicked: deck.rollState.rollFromButton()
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 12
            ProgressBar {
                objectName: "dice_loading"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: !deck.rollState.ready
                indeterminate: true
            }
        }
    }
}
