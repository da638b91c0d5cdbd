import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// Home page: word-mark app bar, motto with the account button, and the grid
// of the eight mode cards filling the rest of the page.
Page {
    id: page
    objectName: "homeScreen"
    title: "VELMORA"
    Accessible.name: title

    readonly property alias homeState: homeState

    // Sheets, the dialog, the menu and the history page are loaded from their
    // files when first needed: the first frame shows none of them, and even
    // compiling them (as an inline component would) costs start-up time.
    function showAboutVelmoraSheet() {
        aboutLoader.active = true
        aboutLoader.item.open()
    }
    function openThemes() {
        if (homeState.beginThemeSheet()) {
            themeLoader.active = true
            themeLoader.item.open()
        }
    }
    function openHistory() { Navigator.push("qrc:/qt/qml/Velmora/App/home/HistoryScreen.qml") }

    HomeScreenState {
        id: homeState
        pageWidth: page.width
        gridWidth: grid.width
        gridHeight: grid.height
    }

    background: Rectangle { color: AppTheme.background }

    header: ToolBar {
        id: appBar
        implicitHeight: 56
        background: Item {}
        Material.elevation: 0

        // The word-mark is centred on the bar and scaled down before it
        // would run under the actions. A fitted text's implicit width is its
        // laid-out width at the full size, so with room it stays at 24.
        Item {
            id: titleBox
            readonly property real regionStart: 16
            readonly property real regionEnd: actions.x - 8
            readonly property real logoWidth: logo.visible ? 40 : 0
            height: parent.height
            width: Math.max(0, Math.min(logoWidth + wordmark.implicitWidth, regionEnd - regionStart))
            x: Math.max(regionStart, Math.min((appBar.width - width) / 2, regionEnd - width))

            Image {
                id: logo
                objectName: "homeLogo"
                source: "qrc:/assets/logo_64.png"
                visible: status === Image.Ready
                x: 0
                width: 32
                height: 32
                sourceSize.height: 64
                fillMode: Image.PreserveAspectFit
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                id: wordmark
                objectName: "homeWordmark"
                Accessible.ignored: true
                HeadingMark { label: wordmark }
                x: titleBox.logoWidth
                width: Math.max(0, titleBox.width - titleBox.logoWidth)
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: "VELMORA"
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 24
                font.weight: 800
                font.letterSpacing: 1.2
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
            }
        }

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            IconAction {
                id: moreButton
                objectName: "home_more"
                visible: homeState.usesMoreMenu
                text: "More"
                iconName: "more_vert"
                onClicked: moreMenu.open()

                Loader {
                    id: moreMenu
                    active: false
                    source: "HomeMoreMenu.qml"
                    onLoaded: item.y = Qt.binding(() => moreButton.height)
                    function open() {
                        active = true
                        item.open()
                    }
                }
                Connections {
                    target: moreMenu.item
                    function onShareRequested() { homeState.shareProduct(page) }
                    function onHistoryRequested() { page.openHistory() }
                    function onAboutRequested() { page.showAboutVelmoraSheet() }
                }
            }

            Item {
                visible: !homeState.usesMoreMenu
                width: 52
                height: 48
                ShareResultButton {
                    objectName: "home_share"
                    anchors.centerIn: parent
                    compact: true
                    label: "Share Velmora"
                    title: homeState.shareTitle
                    result: homeState.motto
                    detail: homeState.shareDetail
                    eyebrow: homeState.shareEyebrow
                    colors: homeState.shareColors
                    onSnackBarRequested: (text, durationMs) => Navigator.showSnackBar(text, durationMs)
                }
            }
            IconAction {
                objectName: "home_history"
                visible: !homeState.usesMoreMenu
                text: "History"
                iconName: "history"
                iconColor: Qt.rgba(1, 1, 1, 0.7)
                onClicked: page.openHistory()
            }
            IconAction {
                objectName: "home_about"
                visible: !homeState.usesMoreMenu
                text: "About and legal"
                iconName: "info"
                onClicked: page.showAboutVelmoraSheet()
            }
            IconAction {
                objectName: "home_themes"
                text: "Themes"
                iconName: "palette"
                iconColor: AppTheme.primary
                onClicked: page.openThemes()
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        spacing: 12

        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.width
            spacing: 12

            Label {
                objectName: "homeMotto"
                anchors.verticalCenter: parent.verticalCenter
                text: homeState.motto
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 14
                font.italic: true
                font.letterSpacing: 1.1
            }
            AppButton {
                id: accountButton
                objectName: "home_account_action"
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                text: homeState.accountLabel
                onClicked: homeState.openAccount()
                contentItem: Row {
                    spacing: 6
                    MaterialIcon {
                        name: homeState.accountIcon
                        size: 20
                        color: AppTheme.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        Accessible.ignored: true
                        text: accountButton.text
                        textFormat: Text.PlainText
                        color: AppTheme.primary
                        font.weight: Font.DemiBold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }

        Item {
            id: grid
            objectName: "homeGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true

            Grid {
                columns: homeState.grid.columns
                rowSpacing: homeState.grid.spacing
                columnSpacing: homeState.grid.spacing

                // The cards are made once the grid has its size: made before,
                // each would lay its texts out again at every size on the way.
                // The flag changes once, so a resize does not read the cards again.
                Repeater {
                    readonly property bool gridHasSize: homeState.grid.cardHeight > 0
                    model: gridHasSize ? homeState.cards : []
                    delegate: HomeModeCard {
                        required property var modelData
                        card: modelData
                        width: homeState.grid.cardWidth
                        height: homeState.grid.cardHeight
                        metrics: homeState.cardMetrics
                        tint: homeState.cardTint(modelData.index, AppTheme.primary,
                                                 AppTheme.secondary, AppTheme.tertiary)
                        onActivated: homeState.openCard(modelData.index)
                        onInfoRequested: {
                            infoLoader.active = true
                            const dialog = infoLoader.item
                            dialog.emoji = modelData.emoji
                            dialog.title = modelData.title
                            dialog.message = modelData.description
                            dialog.open()
                        }
                    }
                }
            }
        }
    }

    Loader {
        id: infoLoader
        active: false
        source: "HomeInfoDialog.qml"
    }

    Loader {
        id: themeLoader
        active: false
        source: "../ui/ThemeSheet.qml"
    }
    Connections {
        target: themeLoader.item
        function onClosed() { homeState.endThemeSheet() }
    }

    Loader {
        id: aboutLoader
        active: false
        source: "AboutVelmoraSheet.qml"
        onLoaded: {
            item.motto = Qt.binding(() => homeState.motto)
            item.versionText = Qt.binding(() => homeState.versionText)
        }
    }
}
