import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// The account page: who this device is signed in as, sign-in through the
// browser, signing in again or reconnecting, sign-out, and the deletion sheet.
Page {
    id: page
    objectName: "accountScreen"
    title: "Account"
    Accessible.name: title

    readonly property alias accountState: accountState

    AccountScreenState {
        id: accountState
        onSnackBarRequested: (text) => Navigator.showSnackBar(text)
    }

    background: Rectangle { color: AppTheme.background }

    function openDeletion() {
        if (!accountState.showDeleteEntry)
            return
        const sheet = deletionSheet.createObject(page)
        sheet.open()
    }

    Component {
        id: deletionSheet
        AccountDeletionSheet {
            onClosed: {
                accountState.deletionClosed(deleted)
                destroy()
            }
        }
    }

    header: PageAppBar {
        title: page.title
    }

    component MutedText: Label {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.6)
    }

    // The sign-in button, or the waiting row with its restart while the browser is open.
    component SignInControls: ColumnLayout {
        property string label
        property string key
        Layout.fillWidth: true
        spacing: 8
        RowLayout {
            visible: accountState.signingIn
            spacing: 10
            BusyIndicator {
                running: accountState.signingIn
                implicitWidth: 24
                implicitHeight: 24
            }
            Label {
                objectName: "account_sign_in_waiting"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: "Finish signing in in the browser window."
            }
        }
        AppButton {
            objectName: "account_sign_in_restart"
            visible: accountState.signingIn
            flat: true
            text: "Start sign-in again"
            onClicked: accountState.signIn(true)
        }
        AppButton {
            objectName: parent.key
            visible: !accountState.signingIn
            highlighted: true
            text: parent.label
            onClicked: accountState.signIn(false)
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Math.max(24, (page.width - width) / 2)
            y: 24
            width: Math.min(page.width - 48, 560)
            spacing: 16

            RowLayout {
                visible: accountState.storedAccount
                spacing: 12
                MaterialIcon {
                    name: "verified_user"
                    size: 28
                    color: AppTheme.primary
                }
                Label {
                    objectName: "account_signed_in_as"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    text: accountState.signedInTitle
                }
            }

            ColumnLayout {
                visible: accountState.showReconnect && accountState.reconnectWithSignIn
                Layout.fillWidth: true
                spacing: 12
                MutedText {
                    objectName: "account_session_ended"
                    text: "Sign in again to keep using your account on this phone."
                }
                SignInControls {
                    label: "Sign in again"
                    key: "account_sign_in_again"
                }
            }

            ColumnLayout {
                visible: accountState.showReconnect && !accountState.reconnectWithSignIn
                Layout.fillWidth: true
                spacing: 12
                MutedText {
                    objectName: "account_offline"
                    text: "Offline. Your account reconnects when Velmora reaches its server."
                }
                AppButton {
                    objectName: "account_reconnect"
                    enabled: !accountState.reconnecting
                    text: "Try again"
                    onClicked: accountState.reconnect()
                }
            }

            AppButton {
                objectName: "account_sign_out"
                visible: accountState.storedAccount
                enabled: !accountState.busy
                flat: true
                text: "Sign out"
                onClicked: accountState.signOut()
                contentItem: Row {
                    spacing: 8
                    opacity: parent.enabled ? 1 : 0.4
                    MaterialIcon {
                        name: "logout"
                        size: 20
                        color: AppTheme.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        Accessible.ignored: true
                        text: "Sign out"
                        textFormat: Text.PlainText
                        color: AppTheme.primary
                        font.weight: Font.DemiBold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            ColumnLayout {
                visible: accountState.showSignInOffer
                Layout.fillWidth: true
                spacing: 12
                MutedText {
                    objectName: "account_sign_in_methods"
                    text: "Choose an available sign-in method on the account page."
                }
                SignInControls {
                    label: "Sign in"
                    key: "account_sign_in"
                }
            }

            RowLayout {
                visible: accountState.showUnavailable
                spacing: 12
                MaterialIcon {
                    name: "cloud_off"
                    size: 28
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
                Label {
                    objectName: "account_unavailable"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    text: "Account sign-in is unavailable"
                }
            }

            Rectangle {
                visible: accountState.showDeleteEntry
                Layout.fillWidth: true
                Layout.topMargin: 8
                implicitHeight: 1
                color: Qt.rgba(1, 1, 1, 0.12)
            }

            AppButton {
                objectName: "account_delete_entry"
                visible: accountState.showDeleteEntry
                enabled: !accountState.busy
                Layout.fillWidth: true
                flat: true
                text: accountState.deleteEntryTitle
                Accessible.description: deleteSubtitle.text
                onClicked: page.openDeletion()
                contentItem: RowLayout {
                    spacing: 14
                    opacity: parent.enabled ? 1 : 0.4
                    MaterialIcon {
                        name: "delete"
                        size: 24
                        color: Qt.rgba(1, 1, 1, 0.8)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            Accessible.ignored: true
                            text: accountState.deleteEntryTitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 16
                            font.capitalization: Font.MixedCase
                        }
                        Label {
                            id: deleteSubtitle
                            Layout.fillWidth: true
                            Accessible.ignored: true
                            text: "Removes your Quilo account after you sign in again to confirm."
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.capitalization: Font.MixedCase
                            color: Qt.rgba(1, 1, 1, 0.6)
                        }
                    }
                }
            }

            LegalLinks {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 24
                Layout.fillWidth: true
            }
        }
    }
}
