import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.App

// The pill naming the option under the pointer; announced as it changes.
Rectangle {
    id: pill
    objectName: "wheelPointerReadout"

    property int number: 1
    property string label
    property string announcement
    property color accentColor: AppTheme.tertiary

    implicitWidth: Math.min(430, row.implicitWidth + 24)
    implicitHeight: Math.max(44, row.implicitHeight + 14)
    radius: height / 2
    color: "#D9120C1C"
    border.width: 1.5
    border.color: accentColor
    Accessible.role: Accessible.StaticText
    Accessible.name: announcement

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 16
        spacing: 10
        Rectangle {
            implicitWidth: 30
            implicitHeight: 30
            radius: 15
            color: pill.accentColor
            Label {
                anchors.centerIn: parent
                text: pill.number
                textFormat: Text.PlainText
                color: "#1B1030"
                font.pixelSize: 14
                font.weight: Font.Black
            }
        }
        Label {
            id: labelText
            objectName: "wheelPointerLabel"
            Layout.fillWidth: true
            Layout.maximumWidth: 430 - 70
            text: pill.label
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            Behavior on text {
                SequentialAnimation {
                    NumberAnimation { target: labelText; property: "opacity"; to: 0.2; duration: 60 }
                    PropertyAction {}
                    NumberAnimation { target: labelText; property: "opacity"; to: 1; duration: 60 }
                }
            }
        }
    }
}
