import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// A small floating share button that pops in once there is a result.
RoundButton {
    id: root
    objectName: "shareFab"

    property alias resultVisible: shareState.resultVisible
    property alias title: shareState.title
    property alias result: shareState.result
    property alias detail: shareState.detail
    property alias colors: shareState.colors
    property alias featureImage: shareState.featureImage
    property alias stats: shareState.stats
    property alias captureItem: shareState.captureItem
    property alias captureCrop: shareState.captureCrop
    property alias captureScale: shareState.captureScale
    property alias eyebrow: shareState.eyebrow
    readonly property alias shareState: shareState

    signal snackBarRequested(string text, int durationMs)

    ShareButtonState {
        id: shareState
        fab: true
        anchorItem: root
        onSnackBarRequested: (text, durationMs) => root.snackBarRequested(text, durationMs)
    }

    width: 40
    height: 40
    enabled: shareState.enabled
    hoverEnabled: true
    onClicked: shareState.share()
    Material.elevation: 0
    Material.background: Qt.rgba(1, 1, 1, 0.15)
    Material.foreground: "white"

    scale: shareState.resultVisible ? 1 : 0
    Behavior on scale { NumberAnimation { duration: 300; easing.type: Easing.OutBack } }

    ToolTip.visible: hovered
    ToolTip.text: shareState.tooltip
    Accessible.role: Accessible.Button
    Accessible.name: shareState.tooltip
    Accessible.onPressAction: if (root.enabled) root.clicked()

    contentItem: Item {
        Text {
            objectName: "shareFabIcon"
            anchors.centerIn: parent
            opacity: shareState.sharing ? 0 : 1
            text: shareState.iconGlyph
            textFormat: Text.PlainText
            font.family: "Material Icons"
            font.pixelSize: 20
            color: "white"
            Behavior on opacity { NumberAnimation { duration: 160 } }
        }
        BusyIndicator {
            objectName: "shareFabSpinner"
            anchors.centerIn: parent
            width: 18
            height: 18
            running: shareState.sharing
            opacity: shareState.sharing ? 1 : 0
            Material.accent: "white"
            Behavior on opacity { NumberAnimation { duration: 160 } }
        }
    }
}
