import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// The account deletion sheet: leads to the identity service's deletion page,
// then finishes the deletion here or deletes only the player account.
BottomSheet {
    id: sheet
    objectName: "accountDeletionSheet"

    // Whether the sheet closed because the account was deleted.
    property bool deleted: false
    readonly property alias sheetState: sheetState

    title: sheetState.title
    showDragHandle: true
    // While a deletion runs the sheet stays, so its result is not lost.
    dismissible: !sheetState.finishing
    closesOnEscape: !sheetState.finishing

    AccountDeletionSheetState {
        id: sheetState
        onCloseRequested: (deleted) => {
            sheet.deleted = deleted
            sheet.close()
        }
    }

    component SheetText: Label {
        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        lineHeight: 1.2
    }
    component MutedSheetText: SheetText {
        color: Qt.rgba(1, 1, 1, 0.6)
    }

    Flickable {
        objectName: "accountDeletionSheetBody"
        width: sheet.width
        height: Math.min(content.implicitHeight + 32, (sheet.parent ? sheet.parent.height : 800) - 48)
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            x: Math.max(24, (sheet.width - width) / 2)
            width: Math.min(sheet.width - 48, 560)
            spacing: 14

            Label {
                id: sheetTitle
                width: parent.width
                text: sheetState.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                Accessible.ignored: true
                HeadingMark { label: sheetTitle }
                font.pixelSize: 22
                font.weight: Font.DemiBold
            }

            // explain
            Column {
                width: parent.width
                visible: sheetState.showExplanation
                spacing: 12
                SheetText {
                    text: sheetState.explanationText
                }
                SheetText {
                    visible: sheetState.storedAccount
                    text: sheetState.explanationStoredText
                }
                AppButton {
                    objectName: "account_delete_continue"
                    highlighted: true
                    text: "Continue to the account page"
                    onClicked: sheetState.continueToPage()
                }
                AppButton {
                    objectName: "account_delete_cancel"
                    flat: true
                    text: "Cancel"
                    onClicked: sheetState.leave()
                }
            }

            // kept
            Column {
                width: parent.width
                visible: sheetState.showKept
                spacing: 12
                SheetText {
                    objectName: "account_delete_other_account"
                    text: sheetState.keptText
                }
                AppButton {
                    objectName: "account_delete_close"
                    highlighted: true
                    text: "Close"
                    onClicked: sheetState.leave()
                }
            }

            // disconnected, or opened for an account that is not live
            Column {
                width: parent.width
                visible: sheetState.showNotConnected
                spacing: 12
                SheetText {
                    objectName: "account_delete_needs_connection"
                    text: sheetState.notConnectedText
                }
                MutedSheetText {
                    text: sheetState.nothingDeletedText
                }
                AppButton {
                    objectName: "account_delete_close"
                    highlighted: true
                    text: "Close"
                    onClicked: sheetState.leave()
                }
            }

            // finish and finishing, with a stored account
            Column {
                width: parent.width
                visible: sheetState.showFinishing
                spacing: 12
                SheetText {
                    text: sheetState.finishText
                }
                AppButton {
                    objectName: "account_delete_finish"
                    highlighted: true
                    enabled: sheetState.finishEnabled
                    text: "Finish deleting"
                    onClicked: sheetState.finish()
                    contentItem: Item {
                        implicitWidth: finishLabel.implicitWidth
                        implicitHeight: finishLabel.implicitHeight
                        Label {
                            id: finishLabel
                            anchors.centerIn: parent
                            visible: !sheetState.finishing
                            Accessible.ignored: true
                            text: "Finish deleting"
                            textFormat: Text.PlainText
                            font.weight: Font.DemiBold
                            color: AppStyle.onPrimary
                        }
                        BusyIndicator {
                            anchors.centerIn: parent
                            visible: sheetState.finishing
                            running: sheetState.finishing
                            implicitWidth: 22
                            implicitHeight: 22
                        }
                    }
                }
                AppButton {
                    objectName: "account_delete_reopen"
                    flat: true
                    enabled: !sheetState.finishing
                    text: "Open the account page again"
                    onClicked: sheetState.continueToPage()
                }
                MutedSheetText {
                    objectName: "account_delete_player_only_note"
                    visible: sheetState.offerPlayerOnly
                    text: sheetState.playerOnlyNoteText
                }
                AppButton {
                    objectName: "account_delete_player_only"
                    visible: sheetState.offerPlayerOnly
                    flat: true
                    enabled: !sheetState.finishing
                    text: "Delete only my Velmora player account"
                    onClicked: sheetState.deletePlayerOnly()
                }
                AppButton {
                    objectName: "account_delete_not_yet"
                    flat: true
                    enabled: !sheetState.finishing
                    text: "Not yet"
                    onClicked: sheetState.leave()
                }
            }

            // finish, with no account on this device
            Column {
                width: parent.width
                visible: sheetState.showDone
                spacing: 12
                SheetText {
                    text: sheetState.nothingMoreText
                }
                AppButton {
                    objectName: "account_delete_done"
                    highlighted: true
                    text: "Done"
                    onClicked: sheetState.leave()
                }
            }

            Item {
                width: parent.width
                visible: sheetState.errorText.length > 0
                implicitHeight: errorLabel.implicitHeight
                Accessible.role: Accessible.AlertMessage
                Accessible.name: sheetState.errorText
                Label {
                    id: errorLabel
                    objectName: "account_delete_error"
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                    text: sheetState.errorText
                    color: AppStyle.error
                }
            }
        }
    }
}
