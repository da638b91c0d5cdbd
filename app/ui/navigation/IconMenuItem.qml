import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// A menu entry with a Material icon before its text.
MenuItem {
    id: item

    property string iconName: ""

    Accessible.name: text
    // Qt 6.4 gives menu items no working press action of their own.
    Accessible.onPressAction: if (item.enabled) item.clicked()

    contentItem: Row {
        spacing: 16
        leftPadding: 4
        MaterialIcon {
            name: item.iconName
            size: 22
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            text: item.text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 15
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
