import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// A labelled (or round, when compact) gradient button that shares a result card.
AbstractButton {
    id: root
    objectName: "shareResultButton"

    property alias title: shareState.title
    property alias result: shareState.result
    property alias detail: shareState.detail
    property alias eyebrow: shareState.eyebrow
    property alias label: shareState.label
    property alias colors: shareState.colors
    property alias stats: shareState.stats
    property alias compact: shareState.compact
    readonly property alias shareState: shareState
    // What this button shares, where several stand side by side (one per history row).
    property string accessibleContext: ""

    signal snackBarRequested(string text, int durationMs)

    ShareButtonState {
        id: shareState
        anchorItem: root
        onSnackBarRequested: (text, durationMs) => root.snackBarRequested(text, durationMs)
    }

    enabled: shareState.enabled
    implicitHeight: 44
    implicitWidth: shareState.compact ? 44 : labelRow.implicitWidth + 40
    hoverEnabled: true
    onClicked: shareState.share()

    ToolTip.visible: hovered && ToolTip.text.length > 0
    ToolTip.text: shareState.tooltip
    Accessible.role: Accessible.Button
    Accessible.name: shareState.tooltip
    Accessible.description: root.accessibleContext
    Accessible.onPressAction: if (root.enabled) root.clicked()

    background: Item {
        FocusRing {
            target: root
            radius: Math.min(shareState.cornerRadius, root.height / 2) + 3
        }
        // The glow under the button, blurred once rather than every frame.
        SoftShadow {
            x: fill.x - extent
            y: fill.y - extent
            width: fill.width + 2 * extent
            height: fill.height + 2 * extent
            radius: fill.radius
            blur: 18
            color: shareState.shadowColor
        }
        Rectangle {
            id: fill
            objectName: "shareResultButtonFill"
            anchors.fill: parent
            radius: Math.min(shareState.cornerRadius, height / 2)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.28)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: shareState.gradientStart }
                GradientStop { position: 1; color: shareState.gradientEnd }
            }
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: "white"
                opacity: root.pressed ? 0.16 : 0
                Behavior on opacity { NumberAnimation { duration: 120 } }
            }
        }
    }

    contentItem: Item {
        BusyIndicator {
            objectName: "shareResultButtonSpinner"
            anchors.centerIn: parent
            width: 19
            height: 19
            running: shareState.sharing
            opacity: shareState.sharing ? 1 : 0
            Material.accent: Qt.rgba(1, 1, 1, 0.92)
            Behavior on opacity { NumberAnimation { duration: 160 } }
        }
        Text {
            objectName: "shareResultButtonIcon"
            anchors.centerIn: parent
            visible: shareState.compact
            opacity: shareState.sharing ? 0 : 1
            text: shareState.iconGlyph
            textFormat: Text.PlainText
            font.family: "Material Icons"
            font.pixelSize: 21
            color: "white"
            Behavior on opacity { NumberAnimation { duration: 160 } }
        }
        Row {
            id: labelRow
            anchors.centerIn: parent
            visible: !shareState.compact
            opacity: shareState.sharing ? 0 : 1
            spacing: 10
            Behavior on opacity { NumberAnimation { duration: 160 } }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: shareState.iconGlyph
                textFormat: Text.PlainText
                font.family: "Material Icons"
                font.pixelSize: 20
                color: "white"
            }
            Text {
                objectName: "shareResultButtonLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: shareState.label
                textFormat: Text.PlainText
                font.weight: Font.Black
                font.letterSpacing: 1.1
                color: "white"
            }
        }
    }
}
