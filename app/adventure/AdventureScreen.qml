import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// The adventure picker: name a destination, tune the vibe, company and fate
// level, and spin fitting activities on the wheel. Every rule lives in
// AdventureScreenState; this file lays out and wires input.
Page {
    id: page
    objectName: "adventureScreen"
    title: texts.title
    Accessible.name: title

    readonly property alias screenState: adventure
    readonly property var texts: adventure.texts
    readonly property bool compact: adventure.compactLayout(flick.height)
    readonly property bool wide: adventure.wideLayout(flick.width, flick.height)
    property var savedSheet: null

    AdventureScreenState {
        id: adventure
        onFieldFocusReleased: locationField.focus = false
        onSavedPlacesRequested: {
            if (page.savedSheet) {
                page.savedSheet.close()
            }
            page.savedSheet = savedComponent.createObject(page, { screenState: adventure })
            page.savedSheet.open()
        }
        onGuestbookRequested: (placeId, placeName) => {
            const sheet = guestbookComponent.createObject(page, {
                screenState: adventure, placeId: placeId, placeName: placeName })
            sheet.open()
        }
    }
    Component.onCompleted: adventure.start()
    Component.onDestruction: adventure.close()
    StackView.onActivated: if (locationField.text.length === 0) locationField.forceActiveFocus()

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0.0; color: AppTheme.background }
            GradientStop { position: 1.0; color: Qt.tint(AppTheme.background, Qt.rgba(AppTheme.secondary.r, AppTheme.secondary.g, AppTheme.secondary.b, 0.22)) }
        }
    }

    header: PageAppBar {
        title: ""
        JuiceTitle {
            id: juiceTitle
            parent: page.header
            anchors.centerIn: parent
            // Clear of the back button and the two actions on either side.
            width: Math.min(implicitWidth, parent.width - 2 * 2 * 48 - 16)
            text: page.texts.title
            accent: AppTheme.tertiary
            Accessible.ignored: true
        }
        HeadingMark {
            parent: page.header
            label: juiceTitle
        }
        IconAction {
            objectName: "adventureSavedButton"
            text: page.texts.savedTooltip
            iconName: "favorite_border"
            onClicked: adventure.showSavedPlaces()
        }
        IconAction {
            objectName: "adventureGuestbookButton"
            text: page.texts.guestbookTooltip
            iconName: "menu_book"
            onClicked: adventure.openGuestbook()
        }
    }

    Flickable {
        id: flick
        objectName: "adventureScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        // Keeps the control with the keyboard focus in sight.
        Connections {
            target: page.Window.window
            function onActiveFocusItemChanged() {
                const item = page.Window.activeFocusItem
                if (!item || !column.contains(column.mapFromItem(item, 0, 0)))
                    return
                const top = item.mapToItem(flick.contentItem, 0, 0).y
                if (top < flick.contentY + 8)
                    flick.contentY = Math.max(0, top - 16)
                else if (top + item.height > flick.contentY + flick.height - 8)
                    flick.contentY = Math.min(flick.contentHeight - flick.height, top + item.height - flick.height + 16)
            }
        }

        ColumnLayout {
            id: column
            width: Math.min(flick.width - 40, 960)
            x: (flick.width - width) / 2
            y: Math.max(24, (flick.contentHeight - implicitHeight) / 2)
            spacing: page.compact ? 12 : 16

            AdventureIntro {
                Layout.fillWidth: true
                compact: page.compact
                wide: page.wide
                texts: page.texts
                titleSize: adventure.introTitleSize(page.compact)
                textSize: adventure.introTextSize(page.compact)
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Label {
                    text: page.texts.fieldLabel
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.75)
                    font.pixelSize: 13
                    Accessible.ignored: true
                }
                FilledTextField {
                    id: locationField
                    objectName: "adventureLocationField"
                    Layout.fillWidth: true
                    text: adventure.location
                    placeholderText: page.texts.fieldHint
                    leftPadding: 48
                    rightPadding: 52
                    Accessible.name: page.texts.fieldLabel
                    onTextEdited: adventure.setLocationFromUser(text)
                    onAccepted: adventure.find()
                    MaterialIcon {
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        name: "location_city"
                        size: 22
                        color: Qt.rgba(1, 1, 1, 0.75)
                    }
                    BusyIndicator {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        visible: adventure.searching
                        running: visible
                    }
                    IconAction {
                        objectName: "adventureClearButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 2
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !adventure.searching && locationField.text.length > 0
                        text: page.texts.clearTooltip
                        iconName: "close"
                        iconSize: 20
                        onClicked: {
                            adventure.clearLocation()
                            locationField.forceActiveFocus()
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                visible: adventure.recentDestinations.length > 0
                spacing: 6
                Label {
                    text: page.texts.recentLabel
                    textFormat: Text.PlainText
                    color: AppTheme.secondary
                    font.pixelSize: 12
                    font.weight: Font.Black
                    font.letterSpacing: 1.6
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: adventure.recentDestinations
                        AdventureChip {
                            required property string modelData
                            required property int index
                            objectName: "adventureRecentChip" + index
                            iconName: "history"
                            text: modelData
                            onClicked: adventure.useRecentDestination(index)
                        }
                    }
                }
            }

            Rectangle {
                objectName: "adventureSuggestions"
                Layout.fillWidth: true
                visible: adventure.suggestions.length > 0
                implicitHeight: Math.min(suggestionColumn.implicitHeight + 16,
                                         adventure.suggestionBoxMaxHeight(page.compact))
                clip: true
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.04)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.14)
                Column {
                    id: suggestionColumn
                    x: 8
                    y: 8
                    width: parent.width - 16
                    Repeater {
                        model: adventure.suggestions
                        ItemDelegate {
                            required property string modelData
                            required property int index
                            objectName: "adventureSuggestion" + index
                            width: suggestionColumn.width
                            text: modelData
                            icon.source: ""
                            Accessible.onPressAction: clicked()
                            onClicked: adventure.chooseSuggestion(index)
                            contentItem: RowLayout {
                                spacing: 10
                                MaterialIcon { name: "place"; size: 20; color: AppTheme.secondary }
                                Label {
                                    Layout.fillWidth: true
                                    text: modelData
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: page.texts.poweredBy
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.5)
                        font.pixelSize: 11
                    }
                }
            }

            // Announced when it appears, like every alert of the app.
            Item {
                id: notice
                objectName: "adventureNotice"
                Layout.fillWidth: true
                visible: adventure.noticeShown
                implicitHeight: noticeRow.implicitHeight + 20
                opacity: visible ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 220 } }
                Accessible.role: Accessible.AlertMessage
                Accessible.name: adventure.notice
                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: Qt.rgba(1, 1, 1, 0.05)
                    border.width: 1
                    border.color: adventure.offline
                                  ? Qt.rgba(AppTheme.tertiary.r, AppTheme.tertiary.g, AppTheme.tertiary.b, 0.45)
                                  : Qt.rgba(AppTheme.secondary.r, AppTheme.secondary.g, AppTheme.secondary.b, 0.45)
                }
                RowLayout {
                    id: noticeRow
                    x: 12
                    y: 10
                    width: parent.width - 24
                    spacing: 10
                    MaterialIcon {
                        name: adventure.offline ? "cloud_off" : "edit_location"
                        size: 20
                        color: adventure.offline ? AppTheme.tertiary : AppTheme.secondary
                        Accessible.ignored: true
                    }
                    Label {
                        objectName: "adventureNoticeText"
                        Layout.fillWidth: true
                        text: adventure.notice
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 13
                        Accessible.ignored: true
                    }
                    Rectangle {
                        implicitWidth: pill.implicitWidth + 16
                        implicitHeight: pill.implicitHeight + 8
                        radius: height / 2
                        color: Qt.rgba(1, 1, 1, 0.10)
                        Label {
                            id: pill
                            anchors.centerIn: parent
                            text: page.texts.manualReady
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 10
                            font.weight: Font.Black
                            font.letterSpacing: 1.2
                            Accessible.ignored: true
                        }
                    }
                }
            }

            AdventureTuningPanel {
                Layout.fillWidth: true
                screenState: adventure
            }

            Rectangle {
                id: scoutCard
                objectName: "adventureScoutCard"
                Layout.fillWidth: true
                visible: adventure.hasSelectedPlace
                implicitHeight: scoutColumn.implicitHeight + 28
                radius: 18
                color: Qt.rgba(1, 1, 1, 0.05)
                border.width: 1
                border.color: Qt.rgba(AppTheme.secondary.r, AppTheme.secondary.g, AppTheme.secondary.b, 0.35)
                readonly property int columns: adventure.placeColumns(width - 28)
                ColumnLayout {
                    id: scoutColumn
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 10
                    RowLayout {
                        spacing: 8
                        MaterialIcon { name: "radar"; size: 20; color: AppTheme.secondary }
                        Label {
                            text: page.texts.scoutTitle
                            textFormat: Text.PlainText
                            color: "white"
                            font.weight: Font.Black
                            font.letterSpacing: 1.4
                        }
                        BusyIndicator {
                            visible: adventure.scouting
                            running: visible
                            Layout.preferredWidth: 18
                            Layout.preferredHeight: 18
                        }
                    }
                    Label {
                        objectName: "adventureScoutText"
                        Layout.fillWidth: true
                        visible: adventure.scoutText.length > 0
                        text: adventure.scoutText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Qt.rgba(1, 1, 1, 0.7)
                    }
                    Flow {
                        Layout.fillWidth: true
                        visible: adventure.nearbyPlaces.length > 0
                        spacing: 10
                        Repeater {
                            model: adventure.nearbyPlaces.slice(0, scoutCard.columns === 3 ? 6 : 4)
                            AdventurePlaceCard {
                                required property var modelData
                                required property int index
                                objectName: "adventureNearbyPlace" + index
                                width: adventure.placeCellWidth(scoutColumn.width)
                                label: modelData.label
                                meta: modelData.meta
                                address: modelData.address
                                saved: modelData.saved
                                heartTooltip: modelData.heartTooltip
                                onClicked: adventure.openNearbyPlace(index)
                                onHeartClicked: adventure.toggleNearbyFavorite(index)
                            }
                        }
                    }
                    Label {
                        visible: adventure.nearbyPlaces.length > 0
                        text: page.texts.placeDetails
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.5)
                        font.pixelSize: 11
                    }
                }
            }

            AbstractButton {
                id: findButton
                objectName: "adventureFindButton"
                Layout.fillWidth: true
                Layout.preferredHeight: adventure.findButtonHeight(page.compact)
                enabled: !adventure.finding
                activeFocusOnTab: true
                text: adventure.findLabel
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: if (findButton.enabled) findButton.clicked()
                onClicked: adventure.find()
                background: FocusRing { target: findButton; radius: 34 }
                contentItem: JuiceButton {
                    label: findButton.text
                    icon: adventure.finding ? "" : "explore"
                    enabled: findButton.enabled
                    colors: [AppTheme.primary, AppTheme.secondary]
                    Accessible.ignored: true
                    onClicked: findButton.clicked()
                    BusyIndicator {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.right: parent.horizontalCenter
                        anchors.rightMargin: 80
                        width: 22
                        height: 22
                        visible: adventure.finding
                        running: visible
                        Material.accent: "white"
                    }
                }
            }
        }
    }

    Component {
        id: guestbookComponent
        AdventureGuestbookSheet {
            onClosed: destroy()
        }
    }
    Component {
        id: savedComponent
        AdventureSavedSheet {
            onClosed: {
                if (page.savedSheet === this)
                    page.savedSheet = null
                destroy()
            }
        }
    }
}
