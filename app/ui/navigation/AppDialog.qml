import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// A centred modal dialog on the colour scheme's surface, above sheets. The
// title and `message` are plain text; callers add their buttons as `footer`
// (a DialogButtonBox) or close it from their own controls.
Dialog {
    id: dialog

    property string message: ""
    // Drawn before the title with the colour emoji font.
    property string emoji: ""

    parent: Overlay.overlay
    // Popups live in the window's overlay, which the root view's Material
    // settings do not reach (the window is not a Controls window): the same
    // look is set here, on the two popup kinds every screen uses.
    Material.theme: Material.Dark
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.foreground: AppStyle.onSurface
    font.capitalization: Font.MixedCase
    z: 500
    modal: true
    focus: true
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 420)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Material.background: AppTheme.surface
    Material.elevation: 6
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, AppStyle.veilOpacity) }
    // The button row's own square background would cut the bottom corners.
    onFooterChanged: if (footer && footer.background) footer.background.visible = false
    Component.onCompleted: if (footer && footer.background) footer.background.visible = false
    background: Rectangle {
        radius: AppStyle.dialogRadius
        color: AppTheme.surface
    }

    // The page stack leaves Escape and Alt+Left to an open popup.
    property bool _counted: false
    onOpened: if (Navigator.host && !_counted) { Navigator.host.openPopups += 1; _counted = true }
    onClosed: if (Navigator.host && _counted) { Navigator.host.openPopups -= 1; _counted = false }
    Component.onDestruction: if (Navigator.host && _counted) Navigator.host.openPopups -= 1

    header: Row {
        visible: dialog.title.length > 0 || dialog.emoji.length > 0
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        spacing: 8
        // Inside an item: a shortcut needs an item to know its window.
        Shortcut {
            sequence: "Alt+Left"
            enabled: dialog.opened
            onActivated: dialog.close()
        }
        EmojiText {
            visible: dialog.emoji.length > 0
            text: dialog.emoji
            size: 22
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            objectName: "dialogTitle"
            width: dialog.width - 48 - (dialog.emoji.length > 0 ? 38 : 0)
            text: dialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font.pixelSize: 22
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    contentItem: Label {
        objectName: "dialogMessage"
        text: dialog.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Qt.rgba(1, 1, 1, 0.82)
        font.pixelSize: 14
    }
}
