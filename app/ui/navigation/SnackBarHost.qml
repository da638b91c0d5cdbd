import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// A floating message at the bottom of the window, above pages, sheets and
// dialogs. Shown through Navigator.showSnackBar.
Popup {
    id: bar
    objectName: "snackBar"

    property string text: ""

    function show(message, durationMs) {
        text = message
        hideTimer.interval = durationMs
        open()
        hideTimer.restart()
    }

    parent: Overlay.overlay
    Material.theme: Material.Dark
    Material.foreground: AppStyle.onSurface

    // Lifted above a low bottom sheet so it never covers what it speaks of;
    // over a tall one it stays at the bottom.
    property real sheetHeight: 0
    readonly property real lift: parent && sheetHeight > 0 && sheetHeight < parent.height * 0.6
                                 ? sheetHeight : 0

    z: 1000
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    width: Math.min(parent ? parent.width - 32 : 400, 560)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - lift - height - 24 : 0
    padding: 0

    background: Rectangle {
        radius: 8
        color: Qt.rgba(0.2, 0.2, 0.22, 1)
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    // Opening shows an alert with the message, which screen readers announce. The
    // role sits on a plain item: a Label resets its own role when accessibility starts.
    contentItem: Item {
        implicitWidth: message.implicitWidth
        implicitHeight: message.implicitHeight
        Accessible.role: Accessible.AlertMessage
        Accessible.name: bar.text

        Label {
            id: message
            objectName: "snackBarText"
            Accessible.ignored: true
            width: parent.width
            text: bar.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font.pixelSize: 14
            leftPadding: 16
            rightPadding: 16
            topPadding: 14
            bottomPadding: 14
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }

    Timer {
        id: hideTimer
        onTriggered: bar.close()
    }
}
