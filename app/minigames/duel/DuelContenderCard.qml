import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Velmora.App

// One contender of the wide set-up: the side's disc, title, name field and caption.
Rectangle {
    id: card
    property Item field
    property color swatch
    property color light
    property color deep
    property string title
    property string icon
    property string caption

    radius: 24
    border.color: Qt.rgba(light.r, light.g, light.b, 0.52)
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(card.swatch.r * 0.8, card.swatch.g * 0.8, card.swatch.b * 0.8, 0.36) }
        GradientStop { position: 1; color: Qt.rgba(card.deep.r, card.deep.g, card.deep.b, 0.12) }
    }
    onFieldChanged: if (field) { field.parent = slot; field.width = Qt.binding(() => slot.width) }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 0
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 62
            Layout.preferredHeight: 62
            radius: 31
            gradient: Gradient {
                GradientStop { position: 0; color: card.light }
                GradientStop { position: 1; color: card.deep }
            }
            MaterialIcon { anchors.centerIn: parent; name: card.icon; size: 36 }
        }
        Item { Layout.preferredHeight: 16 }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: card.title
            textFormat: Text.PlainText
            color: Qt.lighter(card.light, 1.2)
            font.pixelSize: 11
            font.weight: Font.Black
            font.letterSpacing: 1.5
        }
        Item { Layout.preferredHeight: 9 }
        Item {
            id: slot
            Layout.fillWidth: true
            Layout.preferredHeight: card.field ? card.field.implicitHeight : 0
        }
        Item { Layout.preferredHeight: 12 }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: card.caption
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 11
            font.bold: true
        }
    }
}
