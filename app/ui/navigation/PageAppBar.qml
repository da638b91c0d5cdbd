import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// The app bar of a pushed page: transparent, a back button while there is a
// page below, the centred title and the page's actions on the right.
ToolBar {
    id: bar

    property string title: ""
    default property alias actions: actionRow.data
    property bool showBack: Navigator.depth > 1

    background: Item {}
    Material.elevation: 0
    implicitHeight: 56

    IconAction {
        id: back
        objectName: "backButton"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.showBack
        text: "Back"
        iconName: "arrow_back"
        onClicked: Navigator.pop()
    }

    HeadingMark { label: titleLabel }

    Label {
        id: titleLabel
        objectName: "appBarTitle"
        Accessible.ignored: true
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * Math.max(back.width, actionRow.width) - 16)
        text: bar.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        color: "white"
        font.pixelSize: 24
        font.weight: 800
        font.letterSpacing: 1.2
    }

    RowLayout {
        id: actionRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
    }
}
