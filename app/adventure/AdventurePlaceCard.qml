import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// One real place: its icon tile, label, meta line and address, and a heart
// that saves or unsaves it. The card opens the place in maps.
AbstractButton {
    id: card

    property string label: ""
    property string meta: ""
    property string address: ""
    property bool saved: false
    property string heartTooltip: ""

    signal heartClicked()

    implicitHeight: Math.max(108, body.implicitHeight + 24)
    activeFocusOnTab: true
    hoverEnabled: true
    text: label
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: meta
    Accessible.onPressAction: card.clicked()

    background: Rectangle {
        radius: 16
        color: Qt.rgba(1, 1, 1, card.hovered ? 0.09 : 0.05)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
        FocusRing { target: card; radius: 19 }
    }

    contentItem: RowLayout {
        id: body
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 12
            color: Qt.rgba(AppTheme.secondary.r, AppTheme.secondary.g, AppTheme.secondary.b, 0.22)
            MaterialIcon { anchors.centerIn: parent; name: "place"; size: 24; color: AppTheme.secondary }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: card.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.bold: true
                color: "white"
                Accessible.ignored: true
            }
            Label {
                Layout.fillWidth: true
                visible: card.meta.length > 0
                text: card.meta
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 12
                Accessible.ignored: true
            }
            Label {
                Layout.fillWidth: true
                visible: card.address.length > 0
                text: card.address
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 12
                Accessible.ignored: true
            }
        }
        IconAction {
            objectName: "adventurePlaceHeart"
            Layout.alignment: Qt.AlignTop
            text: card.heartTooltip
            iconName: card.saved ? "favorite" : "favorite_border"
            iconColor: card.saved ? AppTheme.tertiary : "white"
            Accessible.description: card.label
            onClicked: card.heartClicked()
        }
    }
}
