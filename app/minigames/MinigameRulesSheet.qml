import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.App

// A game's how-to-play sheet: the juicy title and a few icon rows.
BottomSheet {
    id: sheet

    property string title
    property var rows: []

    showDragHandle: true

    ColumnLayout {
        width: sheet.width
        spacing: 12

        Item { Layout.preferredHeight: 4 }
        JuiceTitle {
            Layout.alignment: Qt.AlignHCenter
            text: sheet.title
            accent: AppTheme.tertiary
        }
        Item { Layout.preferredHeight: 4 }
        Repeater {
            model: sheet.rows
            RowLayout {
                required property var modelData
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                spacing: 14
                Rectangle {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: 12
                    color: Qt.rgba(AppTheme.tertiary.r, AppTheme.tertiary.g, AppTheme.tertiary.b, 0.16)
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: modelData.icon
                        size: 22
                        color: AppTheme.tertiary
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Qt.rgba(1, 1, 1, 0.86)
                    font.pixelSize: 15
                }
            }
        }
        Item { Layout.preferredHeight: 28 }
    }
}
