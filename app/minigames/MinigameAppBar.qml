import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora.App

// A mini game's app bar: transparent, back on the left, the juicy title in
// the game's accent in the middle and the game's actions on the right.
ToolBar {
    id: bar

    property string title: ""
    property color accent: "white"
    default property alias actions: actionRow.data

    background: Item {}
    Material.elevation: 0
    implicitHeight: 56

    IconAction {
        id: back
        objectName: "backButton"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        visible: Navigator.depth > 1
        text: "Back"
        iconName: "arrow_back"
        onClicked: Navigator.pop()
    }

    JuiceTitle {
        objectName: "appBarTitle"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * Math.max(back.width, actionRow.width) - 16)
        text: bar.title
        accent: bar.accent
    }

    RowLayout {
        id: actionRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
    }
}
