import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// A modal sheet rising from the bottom edge with rounded top corners on the
// app's background colour. `dismissible` lets a tap outside, Escape and a drag
// close it; `showDragHandle` draws the grip that can be dragged down.
Popup {
    id: sheet

    property bool dismissible: true
    // Escape (and Alt+Left) close even a sheet that a tap or a drag does not.
    property bool closesOnEscape: true
    // What screen readers call the sheet: its title.
    property string title: ""
    property bool showDragHandle: false
    // Fraction of the window's height the sheet takes; 0 sizes it to its content.
    property real heightFraction: 0
    default property alias content: body.data
    readonly property real dragOffset: dragArea.active ? Math.max(0, dragArea.translation.y) : 0

    parent: Overlay.overlay
    // The root view's Material settings do not reach the window's overlay.
    Material.theme: Material.Dark
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.foreground: AppStyle.onSurface
    font.capitalization: Font.MixedCase
    z: 100
    modal: true
    focus: true
    closePolicy: dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
                             : (closesOnEscape ? Popup.CloseOnEscape : Popup.NoAutoClose)

    padding: 0
    width: parent ? parent.width : 0
    height: parent ? (heightFraction > 0 ? parent.height * heightFraction
                                         : Math.min(parent.height, column.implicitHeight))
                   : 0
    x: 0
    y: parent ? parent.height - height + dragOffset : 0

    Material.elevation: 0
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, AppStyle.veilOpacity) }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: AppStyle.sheetRadius
            color: AppTheme.background
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: AppStyle.sheetRadius
            color: AppTheme.background
        }
    }

    contentItem: Column {
        id: column
        // Inside an item: a shortcut needs an item to know its window.
        Shortcut {
            sequence: "Alt+Left"
            enabled: sheet.opened && (sheet.closePolicy & Popup.CloseOnEscape)
            onActivated: sheet.close()
        }
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.title
        Item {
            id: handleArea
            objectName: "sheetDragHandle"
            visible: sheet.showDragHandle
            width: parent.width
            height: visible ? 28 : 0
            Rectangle {
                anchors.centerIn: parent
                width: 32
                height: 4
                radius: 2
                color: Qt.rgba(1, 1, 1, 0.4)
            }
            DragHandler {
                id: dragArea
                enabled: sheet.dismissible && sheet.showDragHandle
                target: null
                xAxis.enabled: false
                property real lastY: 0
                onTranslationChanged: if (active) lastY = translation.y
                onActiveChanged: {
                    if (!active && lastY > sheet.height / 3)
                        sheet.close()
                    if (!active)
                        lastY = 0
                }
            }
        }
        Item {
            id: body
            width: parent.width
            height: sheet.heightFraction > 0 ? sheet.height - handleArea.height : childrenRect.height
        }
    }

    // Tells the host how much of the window the sheet covers, for snack bars.
    Binding {
        target: Navigator.host
        property: "sheetHeight"
        value: sheet.height
        when: sheet.opened && Navigator.host !== null
        restoreMode: Binding.RestoreValue
    }

    // The page stack leaves Escape and Alt+Left to an open popup.
    property bool _counted: false
    onOpened: if (Navigator.host && !_counted) { Navigator.host.openPopups += 1; _counted = true }
    onClosed: if (Navigator.host && _counted) { Navigator.host.openPopups -= 1; _counted = false }
    Component.onDestruction: if (Navigator.host && _counted) Navigator.host.openPopups -= 1

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }
}
