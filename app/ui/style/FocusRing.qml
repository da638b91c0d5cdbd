import QtQuick
import Velmora.App

// A ring drawn around a control while it has keyboard focus (not after a click).
Rectangle {
    id: ring
    objectName: "focusRing"
    property Item target: parent
    anchors.fill: parent
    anchors.margins: -3
    radius: 8
    color: "transparent"
    border.width: AppStyle.focusRingWidth
    border.color: "white"
    visible: target && target.visualFocus === true
    z: 10
}
