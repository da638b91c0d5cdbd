import QtQuick
import Velmora.App

// One side's name and HP over the battle stage.
Row {
    id: label
    property string emoji
    property string name
    property string hpText
    property color accent: "white"
    property bool rightAligned: false
    layoutDirection: rightAligned ? Qt.RightToLeft : Qt.LeftToRight
    spacing: 6
    EmojiText { text: label.emoji; size: 18; anchors.verticalCenter: parent.verticalCenter }
    Column {
        Text {
            anchors.right: label.rightAligned ? parent.right : undefined
            text: label.name
            textFormat: Text.PlainText
            color: "white"; font.pixelSize: 12; font.weight: Font.Bold
        }
        Text {
            anchors.right: label.rightAligned ? parent.right : undefined
            text: label.hpText
            textFormat: Text.PlainText
            color: label.accent; font.pixelSize: 11; font.weight: Font.Bold
        }
    }
}
