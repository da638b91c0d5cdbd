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

    // Centred between the back button and the actions; a long title shrinks
    // rather than losing letters.
    Item {
        id: titleSlot
        anchors.left: parent.left
        anchors.leftMargin: back.visible ? back.width + 4 : 12
        anchors.right: actionRow.left
        anchors.rightMargin: 4
        height: parent.height
        JuiceTitle {
            objectName: "appBarTitle"
            anchors.centerIn: parent
            text: bar.title
            accent: bar.accent
            scale: Math.min(1, titleSlot.width / Math.max(1, implicitWidth))
        }
    }

    RowLayout {
        id: actionRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
    }
}
