import QtQuick
import QtQuick.Controls
import Velmora.App

// The page stack over the whole window and the snack-bar layer above every
// sheet and dialog. The root view makes one and hands it to Navigator.
Item {
    id: host
    objectName: "navigationHost"

    property alias initialItem: pages.initialItem
    readonly property alias stack: pages

    function stackDepth() { return pages.depth }
    function topPage() { return pages.currentItem }
    function pushPage(page, properties) { return pages.push(page, properties) }
    function popPage() { return pages.pop() }
    function showSnackBar(text, durationMs) { snackBars.show(text, durationMs) }
    function hideSnackBar() { snackBars.close() }
    // The height of the bottom sheet that is open now (0 without one).
    property real sheetHeight: 0

    // Escape and Alt+Left return from a page. Not while a sheet or dialog is
    // open: it takes those keys itself (and closes). A shortcut rather than a
    // key handler, so the host need not take the focus from the pages.
    property int openPopups: 0
    Shortcut {
        sequences: ["Escape", "Alt+Left"]
        enabled: pages.depth > 1 && host.openPopups === 0
        onActivated: Navigator.pop()
    }

    StackView {
        id: pages
        objectName: "pageStack"
        anchors.fill: parent
    }

    SnackBarHost {
        id: snackBars
        sheetHeight: host.sheetHeight
    }

    Component.onCompleted: Navigator.attachHost(host)
    Component.onDestruction: Navigator.detachHost(host)
}
