import QtQuick
import QtQuick.Shapes

// The toss guide over the arena while the dice are held: the arrow (or only a
// ring near the start) whose geometry the screen's state computes.
Item {
    id: root
    property var guide: ({})
    property color color: "white"

    readonly property point start: guide.start || Qt.point(0, 0)
    readonly property point lineEnd: guide.lineEnd || Qt.point(0, 0)
    readonly property point tip: guide.tip || Qt.point(0, 0)
    readonly property point baseA: guide.baseA || Qt.point(0, 0)
    readonly property point baseB: guide.baseB || Qt.point(0, 0)
    readonly property real ring: guide.ringRadius || 22

    Shape {
        anchors.fill: parent
        visible: !root.guide.ringOnly
        ShapePath {
            strokeWidth: root.guide.lineWidth || 4
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            strokeColor: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.7)
            startX: root.start.x; startY: root.start.y
            PathLine { x: root.lineEnd.x; y: root.lineEnd.y }
        }
        ShapePath {
            strokeWidth: 0
            strokeColor: "transparent"
            fillColor: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.92)
            startX: root.tip.x; startY: root.tip.y
            PathLine { x: root.baseA.x; y: root.baseA.y }
            PathLine { x: root.baseB.x; y: root.baseB.y }
            PathLine { x: root.tip.x; y: root.tip.y }
        }
    }

    Rectangle {
        x: root.tip.x - root.ring
        y: root.tip.y - root.ring
        width: 2 * root.ring
        height: width
        radius: root.ring
        color: "transparent"
        border.width: 2
        border.color: root.guide.ringOnly ? Qt.rgba(root.color.r, root.color.g, root.color.b, 0.55)
                                          : Qt.rgba(1, 1, 1, 0.72)
    }
}
