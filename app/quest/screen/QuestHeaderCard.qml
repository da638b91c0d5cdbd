import QtQuick
import QtQuick.Layouts
import Velmora.App

// The header of the set-up and complete views: emoji, title and text.
Rectangle {
    id: card
    property string title
    property string text
    property string emoji
    property bool highlighted: false
    property bool compact: false
    property color tint: highlighted ? "#FFD740" : "#18FFFF"
    implicitHeight: row.implicitHeight + (compact ? 20 : 32)
    radius: 18
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.38)
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: card.compact ? 10 : 16
        spacing: 14
        EmojiText { text: card.emoji; size: card.compact ? 30 : 40 }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "quest_header_title"
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                color: "white"; font.pixelSize: card.compact ? 18 : 22; font.weight: Font.Black
                wrapMode: Text.WordWrap
            }
            Text {
                objectName: "quest_header_text"
                Layout.fillWidth: true
                text: card.text
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.78); font.pixelSize: 14
                wrapMode: Text.WordWrap
            }
        }
    }
}
