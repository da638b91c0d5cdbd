import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.App

// "Climb the Chaos": the introduction and one card per rung effect.
BottomSheet {
    id: sheet
    objectName: "ladder_rules_sheet"

    required property var raceState

    title: raceState.rulesTitle
    showDragHandle: true

    ColumnLayout {
        width: sheet.width
        spacing: 0

        Item { Layout.preferredHeight: 4 }
        JuiceTitle {
            Layout.alignment: Qt.AlignHCenter
            text: sheet.raceState.rulesTitle
            accent: AppTheme.tertiary
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: sheet.raceState.rulesIntroduction
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.4
            color: Qt.rgba(1, 1, 1, 0.72)
        }
        Item { Layout.preferredHeight: 18 }
        Repeater {
            model: sheet.raceState.ruleRows
            Rectangle {
                id: ruleCard
                required property var modelData
                required property int index
                readonly property color tint: modelData.color
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: index > 0 ? 9 : 0
                implicitHeight: ruleRow.implicitHeight + 20
                radius: 16
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(ruleCard.tint.r, ruleCard.tint.g, ruleCard.tint.b, 0.18) }
                    GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.035) }
                }
                border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.36)
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.name + ": " + modelData.description

                RowLayout {
                    id: ruleRow
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 12
                    Rectangle {
                        Layout.preferredWidth: 42
                        Layout.preferredHeight: 42
                        radius: 21
                        color: Qt.rgba(ruleCard.tint.r, ruleCard.tint.g, ruleCard.tint.b, 0.18)
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: ruleCard.modelData.icon
                            size: 22
                            color: ruleCard.tint
                        }
                    }
                    Column {
                        Layout.fillWidth: true
                        Text {
                            width: parent.width
                            text: ruleCard.modelData.name
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 15
                            font.weight: Font.Black
                        }
                        Text {
                            width: parent.width
                            text: ruleCard.modelData.description
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            color: Qt.rgba(1, 1, 1, 0.62)
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }
        Item { Layout.preferredHeight: 24 }
    }
}
