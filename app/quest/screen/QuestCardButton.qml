import QtQuick
import QtQuick.Controls
import Velmora.App

// A tappable card of the quest screen: tinted by its accent, stronger when
// selected; Enter, Return and Space press it.
AbstractButton {
    id: card
    property color accent: "#E040FB"
    property bool selected: false
    property real cornerRadius: 16
    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (card.enabled) card.clicked()
    Keys.onReturnPressed: if (card.enabled) card.clicked()
    Keys.onEnterPressed: if (card.enabled) card.clicked()
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.55
    scale: down ? 0.98 : 1
    Behavior on scale { NumberAnimation { duration: 100 } }
    background: Rectangle {
        radius: card.cornerRadius
        color: card.selected ? Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.2) : Qt.rgba(1, 1, 1, 0.05)
        border.width: card.selected ? 2 : 1
        border.color: card.selected ? Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.85) : Qt.rgba(1, 1, 1, 0.12)
        FocusRing { target: card; radius: card.cornerRadius + 3 }
    }
}
