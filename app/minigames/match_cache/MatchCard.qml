import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Velmora.App

// One memory card: a question mark face down, the token's emoji face up.
// Only a face-down card is a button.
AbstractButton {
    id: card

    property var info: ({})
    readonly property bool faceUp: info.faceUp === true

    // Stays in the Tab chain when turned, so the focused card keeps the keyboard.
    focusPolicy: Qt.StrongFocus
    enabled: true
    scale: info.matched ? 0.94 : 1.0
    Behavior on scale { NumberAnimation { duration: 160 } }
    Accessible.role: faceUp ? Accessible.StaticText : Accessible.Button
    Accessible.name: faceUp ? info.label : "Hidden match card"
    Keys.onReturnPressed: clicked()
    Accessible.onPressAction: card.clicked()
    Keys.onEnterPressed: clicked()

    background: Item {
        DropShadow {
            anchors.fill: face
            source: face
            verticalOffset: 7
            radius: card.faceUp ? 8 : 16
            samples: 33
            color: Qt.rgba(AppTheme.tertiary.r, AppTheme.tertiary.g, AppTheme.tertiary.b, card.faceUp ? 0.10 : 0.24)
            transparentBorder: true
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 18
            border.width: card.activeFocus ? 3 : 1.5
            border.color: card.activeFocus ? "white"
                        : card.faceUp ? Qt.rgba(1, 1, 1, 0.24)
                                      : Qt.rgba(AppTheme.tertiary.r, AppTheme.tertiary.g, AppTheme.tertiary.b, 0.82)
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop {
                    position: 0
                    color: card.faceUp ? Qt.rgba(1, 1, 1, card.info.matched ? 0.20 : 0.14)
                                       : Qt.rgba(AppTheme.secondary.r, AppTheme.secondary.g, AppTheme.secondary.b, 0.92)
                }
                GradientStop {
                    position: 1
                    color: Qt.rgba(AppTheme.tertiary.r, AppTheme.tertiary.g, AppTheme.tertiary.b,
                                   card.faceUp ? (card.info.matched ? 0.16 : 0.07) : 0.68)
                }
            }
        }
    }

    contentItem: Item {
        Text {
            anchors.centerIn: parent
            opacity: card.faceUp ? 0 : 1
            scale: card.faceUp ? 0.6 : 1
            Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.InCubic } }
            Behavior on scale { NumberAnimation { duration: 220; easing.type: Easing.InCubic } }
            text: "?"
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 34
            font.weight: Font.Black
        }
        EmojiText {
            anchors.centerIn: parent
            opacity: card.faceUp ? 1 : 0
            scale: card.faceUp ? 1 : 0.6
            Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutBack } }
            Behavior on scale { NumberAnimation { duration: 220; easing.type: Easing.OutBack } }
            text: card.info.emoji || ""
            size: Math.min(42, card.height * 0.5)
            lineHeight: 1.0
        }
    }
}
