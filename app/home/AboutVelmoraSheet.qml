import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// The about sheet: sparkle, word-mark, motto and the legal links.
BottomSheet {
    id: about
    objectName: "aboutSheet"

    property string motto: ""
    property string versionText: ""

    title: "VELMORA"
    dismissible: true
    showDragHandle: true

    Column {
        width: about.width
        spacing: 8
        bottomPadding: 24

        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "auto_awesome"
            size: 38
            color: AppTheme.primary
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            id: aboutWordmark
            text: "VELMORA"
            textFormat: Text.PlainText
            Accessible.ignored: true
            HeadingMark { label: aboutWordmark }
            color: "white"
            font.pixelSize: 22
            font.weight: 900
            font.letterSpacing: 2
        }
        Label {
            objectName: "aboutMotto"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width - 48)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: about.motto
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
        }
        Label {
            objectName: "aboutVersion"
            anchors.horizontalCenter: parent.horizontalCenter
            text: about.versionText
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.4)
            font.pixelSize: 12
        }
        LegalLinks {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 32
        }
    }
}
