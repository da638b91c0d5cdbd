import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// The memory game: twelve cards, two per move, cleared when all six pairs
// are found.
Page {
    id: page
    objectName: "matchCacheScreen"
    title: "Match Cache"
    Accessible.name: title
    // The shown page takes the keyboard, so Tab starts in it.
    StackView.onActivated: forceActiveFocus()

    readonly property alias matchState: matchState

    MatchCacheScreenState {
        id: matchState
    }

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.background }
            GradientStop { position: 1; color: Qt.rgba(AppTheme.secondary.r, AppTheme.secondary.g, AppTheme.secondary.b, 0.22) }
        }
    }

    header: MinigameAppBar {
        title: "Match Cache"
        accent: AppTheme.tertiary
        ShareResultButton {
            objectName: "matchcache_share"
            visible: matchState.complete
            compact: true
            title: "Match Cache"
            result: matchState.shareResult
            detail: "All 6 pairs matched"
            eyebrow: AppTheme.themeName
            label: "SHARE"
            colors: [AppTheme.secondary, AppTheme.tertiary]
            Layout.rightMargin: 4
            onSnackBarRequested: (text, durationMs) => Navigator.showSnackBar(text, durationMs)
        }
        IconAction {
            objectName: "matchcache_rules"
            text: "How to play"
            iconName: "help_outline"
            onClicked: rules.open()
        }
        IconAction {
            objectName: "matchcache_new_board"
            text: "New board"
            iconName: "refresh"
            onClicked: matchState.start()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 18
        spacing: 0

        Rectangle {
            objectName: "matchcache_status"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: statusText.implicitWidth + 36
            implicitHeight: statusText.implicitHeight + 18
            radius: 999
            color: matchState.complete ? Qt.rgba(1, 0.76, 0.03, 0.11)
                                       : Qt.rgba(AppTheme.tertiary.r, AppTheme.tertiary.g, AppTheme.tertiary.b, 0.11)
            border.color: matchState.complete ? Qt.rgba(1, 0.84, 0.25, 0.38)
                                              : Qt.rgba(AppTheme.tertiary.r, AppTheme.tertiary.g, AppTheme.tertiary.b, 0.38)
            Behavior on color { ColorAnimation { duration: 220 } }
            Text {
                id: statusText
                objectName: "matchcache_status_text"
                anchors.centerIn: parent
                text: matchState.status
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Black
                font.letterSpacing: 1.0
                color: "white"
            }
            Accessible.role: Accessible.StaticText
            Accessible.name: matchState.status
        }

        Item { Layout.preferredHeight: 14 }

        Item {
            id: boardArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property int columns: matchState.columnsFor(width, height, matchState.cards.length)
            readonly property int rows: Math.ceil(matchState.cards.length / Math.max(1, columns))
            readonly property real cell: Math.max(0, Math.min((width - 10 * (columns - 1)) / columns,
                                                              (height - 10 * (rows - 1)) / Math.max(1, rows)))
            Grid {
                objectName: "matchcache_board"
                anchors.centerIn: parent
                columns: boardArea.columns
                spacing: 10
                Repeater {
                    // A fixed count keeps each card alive, so its turn animates.
                    model: matchState.cards.length
                    MatchCard {
                        required property int index
                        objectName: "matchcache_card_" + index
                        width: boardArea.cell
                        height: boardArea.cell
                        info: matchState.cards[index]
                        onClicked: matchState.tapCard(index)
                    }
                }
            }
        }

        Item { Layout.preferredHeight: 12 }

        JuiceButton {
            id: newCache
            objectName: "matchcache_new_cache"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 220
            icon: "refresh"
            label: "NEW CACHE"
            colors: [AppTheme.secondary, AppTheme.tertiary]
            activeFocusOnTab: true
            Keys.onSpacePressed: clicked()
            Keys.onReturnPressed: clicked()
            onClicked: matchState.start()
            Rectangle {
                anchors.fill: parent
                anchors.margins: -3
                radius: height / 2
                color: "transparent"
                border.color: "white"
                border.width: 2
                visible: newCache.activeFocus
            }
        }
    }

    JuiceConfetti {
        anchors.fill: parent
        trigger: matchState.confettiTrigger
        duration: 3000
        particleCount: 40
        colors: [AppTheme.primary, AppTheme.secondary, AppTheme.tertiary, "white"]
    }

    MinigameRulesSheet {
        id: rules
        objectName: "matchcache_rules_sheet"
        title: "Prime Your Memory"
        rows: [
            { icon: "touch_app", text: "Flip two cards per move" },
            { icon: "auto_awesome", text: "Matching symbols stay revealed" },
            { icon: "grid_view", text: "Clear all six pairs in as few moves as possible" }
        ]
    }
}
