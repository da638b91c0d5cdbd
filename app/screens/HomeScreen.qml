import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.App

// Home page: app bar with the logo and word-mark.
Page {
    id: page
    objectName: "homeScreen"
    background: Rectangle { color: AppTheme.background }

    header: ToolBar {
        background: Item {}
        RowLayout {
            anchors.centerIn: parent
            spacing: 8
            Image {
                objectName: "homeLogo"
                source: "qrc:/assets/logo.png"
                visible: status === Image.Ready
                Layout.preferredHeight: 32
                Layout.preferredWidth: 32
                fillMode: Image.PreserveAspectFit
            }
            Label {
                objectName: "homeWordmark"
                text: "VELMORA"
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 24
                font.weight: 800
                font.letterSpacing: 1.2
            }
        }
    }
}
