import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// The private guestbook of one destination: write a memory with a name and a
// rating, read the memories newest first, share or delete each.
BottomSheet {
    id: sheet
    objectName: "adventureGuestbookSheet"

    required property AdventureScreenState screenState
    property string placeId: ""
    property string placeName: ""
    readonly property alias sheetState: guestbook
    readonly property var texts: screenState.texts

    title: texts.guestbookHeading
    showDragHandle: true
    heightFraction: 0.86

    AdventureGuestbookSheetState {
        id: guestbook
        screen: sheet.screenState
        placeId: sheet.placeId
        placeName: sheet.placeName
        onSaved: noteField.text = ""
    }
    Component.onCompleted: guestbook.reload()
    onOpened: noteField.forceActiveFocus()
    onClosed: guestbook.close()

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: flick.width
            spacing: 12

            RowLayout {
                spacing: 12
                Rectangle {
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    radius: 12
                    color: Qt.rgba(AppTheme.tertiary.r, AppTheme.tertiary.g, AppTheme.tertiary.b, 0.2)
                    MaterialIcon { anchors.centerIn: parent; name: "menu_book"; color: AppTheme.tertiary }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        id: heading
                        text: sheet.texts.guestbookHeading
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 18
                        font.weight: Font.Black
                        font.letterSpacing: 1.4
                        Accessible.ignored: true
                        HeadingMark { label: heading }
                    }
                    Label {
                        objectName: "adventureGuestbookPlace"
                        Layout.fillWidth: true
                        text: sheet.placeName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: AppTheme.tertiary
                    }
                }
            }
            Label {
                Layout.fillWidth: true
                text: sheet.texts.guestbookPrivacy
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Qt.rgba(1, 1, 1, 0.65)
                font.pixelSize: 13
            }
            FilledTextField {
                id: nameField
                objectName: "adventureGuestbookName"
                Layout.fillWidth: true
                placeholderText: sheet.texts.nameLabel
                maximumLength: guestbook.maxName
                leftPadding: 44
                Accessible.name: sheet.texts.nameLabel
                KeyNavigation.tab: noteField
                onAccepted: noteField.forceActiveFocus()
                MaterialIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "person"
                    size: 20
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                TextArea {
                    id: noteField
                    objectName: "adventureGuestbookNote"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(Math.max(implicitHeight, 64), 110)
                    placeholderText: sheet.texts.noteLabel
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    leftPadding: 44
                    color: AppStyle.onSurface
                    Accessible.name: sheet.texts.noteLabel
                    // Tab moves on instead of typing a tab into the memory.
                    Keys.onTabPressed: noteField.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: noteField.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    // Kept to the stored limit as it is typed.
                    onTextChanged: if (length > guestbook.maxNote) remove(guestbook.maxNote, length)
                    background: Rectangle {
                        radius: AppStyle.fieldRadius
                        color: AppTheme.surface
                        border.width: noteField.activeFocus ? AppStyle.fieldFocusBorder : 0
                        border.color: AppTheme.primary
                    }
                    MaterialIcon {
                        x: 12
                        y: 14
                        name: "sticky_note_2"
                        size: 20
                        color: Qt.rgba(1, 1, 1, 0.7)
                    }
                }
                Label {
                    Layout.alignment: Qt.AlignRight
                    text: noteField.length + "/" + guestbook.maxNote
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 12
                }
            }
            RowLayout {
                spacing: 4
                Label {
                    text: sheet.texts.ratingLabel
                    textFormat: Text.PlainText
                    color: AppTheme.tertiary
                    font.pixelSize: 12
                    font.weight: Font.Black
                    font.letterSpacing: 1.6
                    Layout.rightMargin: 8
                }
                Repeater {
                    model: guestbook.starTooltips
                    IconAction {
                        required property string modelData
                        required property int index
                        objectName: "adventureStar" + (index + 1)
                        text: modelData
                        iconName: guestbook.rating >= index + 1 ? "star" : "star_border"
                        iconColor: AppTheme.tertiary
                        Accessible.checkable: true
                        Accessible.checked: guestbook.rating >= index + 1
                        onClicked: guestbook.rating = index + 1
                    }
                }
            }
            AppButton {
                id: saveButton
                objectName: "adventureGuestbookSave"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                enabled: !guestbook.saving
                text: sheet.texts.save
                highlighted: true
                onClicked: guestbook.save(nameField.text, noteField.text)
                contentItem: RowLayout {
                    spacing: 8
                    Item { Layout.fillWidth: true }
                    BusyIndicator {
                        visible: guestbook.saving
                        running: visible
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                    }
                    MaterialIcon { visible: !guestbook.saving; name: "bookmark"; size: 20 }
                    Label {
                        text: saveButton.text
                        textFormat: Text.PlainText
                        color: "white"
                        font.weight: Font.Black
                        font.letterSpacing: 1.2
                    }
                    Item { Layout.fillWidth: true }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Qt.rgba(1, 1, 1, 0.12) }
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                visible: guestbook.loading
                running: visible
            }
            Label {
                objectName: "adventureGuestbookEmpty"
                Layout.fillWidth: true
                visible: !guestbook.loading && guestbook.entries.length === 0
                text: sheet.texts.firstMemory
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Qt.rgba(1, 1, 1, 0.65)
            }
            Repeater {
                model: guestbook.entries
                Rectangle {
                    id: entryCard
                    required property var modelData
                    objectName: "adventureGuestbookEntry"
                    Layout.fillWidth: true
                    implicitHeight: Math.max(entryText.implicitHeight, entryActions.implicitHeight) + 24
                    radius: 14
                    color: Qt.rgba(1, 1, 1, 0.05)
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.10)
                    ColumnLayout {
                        id: entryText
                        x: 14
                        y: 12
                        width: parent.width - entryActions.width - 36
                        spacing: 4
                        Label {
                            objectName: "adventureGuestbookEntryTitle"
                            Layout.fillWidth: true
                            text: entryCard.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppTheme.tertiary
                            font.bold: true
                        }
                        Label {
                            objectName: "adventureGuestbookEntryNote"
                            Layout.fillWidth: true
                            text: entryCard.modelData.note
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: "white"
                        }
                    }
                    Column {
                        id: entryActions
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        ShareResultButton {
                            compact: true
                            title: sheet.texts.shareMemoryTitle
                            result: entryCard.modelData.note
                            detail: entryCard.modelData.shareDetail
                            eyebrow: AppTheme.themeName
                            label: sheet.texts.shareMemoryLabel
                            colors: [AppTheme.primary, AppTheme.tertiary]
                            stats: [entryCard.modelData.shareStat]
                            accessibleContext: entryCard.modelData.note
                        }
                        IconAction {
                            objectName: "adventureGuestbookDelete"
                            text: sheet.texts.deleteMemory
                            iconName: "delete"
                            Accessible.description: entryCard.modelData.note
                            onClicked: guestbook.remove(entryCard.modelData.id)
                        }
                    }
                }
            }
        }
    }
}
