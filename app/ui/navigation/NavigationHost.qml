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

    // Escape, Alt+Left and the Back key return from a page. A sheet or dialog
    // that is open has the focus and takes these keys first (it closes).
    focus: true
    Keys.onPressed: (event) => {
        const back = event.key === Qt.Key_Escape || event.key === Qt.Key_Back
                     || (event.key === Qt.Key_Left && (event.modifiers & Qt.AltModifier))
        if (back && pages.depth > 1) {
            Navigator.pop()
            event.accepted = true
        }
    }

    StackView {
        id: pages
        objectName: "pageStack"
        anchors.fill: parent
        focus: true
    }

    SnackBarHost {
        id: snackBars
        sheetHeight: host.sheetHeight
    }

    Component.onCompleted: Navigator.attachHost(host)
    Component.onDestruction: Navigator.detachHost(host)
}
