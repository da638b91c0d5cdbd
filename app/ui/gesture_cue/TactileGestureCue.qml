import QtQuick
import QtQuick.Window
import Velmora.App

// Wraps a stage and, after a spell without input, lays a ghost finger over it
// showing the stroke the stage expects. The stage keeps every pointer event.
Item {
    id: root

    default property alias content: stage.data
    property int mode: TactileGestureCueMode.UpwardFlick
    property TactileGestureCueController controller: null
    // Shadows Item.enabled on purpose: switching the hint off must never
    // switch off input to the stage it wraps.
    property bool enabled: true
    property int idleDelay: 4000
    property int cycle: 3000
    property point alignment: Qt.point(0, 0)
    property point offset: Qt.point(0, 0)
    property color color: AppTheme.highlight

    readonly property alias cueVisible: cueState.cueVisible

    TactileGestureCueState {
        id: cueState
        objectName: "tactile-gesture-cue-state"
        target: root
        mode: root.mode
        controller: root.controller
        enabled: root.enabled
        idleDelay: root.idleDelay
        cycle: root.cycle
        tickerEnabled: root.visible
        layoutSize: Qt.size(root.width, root.height)
        screenSize: Qt.size(Screen.width, Screen.height)
        alignment: root.alignment
        offset: root.offset
    }

    Item {
        id: stage
        anchors.fill: parent
    }

    Item {
        id: square
        objectName: "tactile-gesture-cue-surface"
        x: cueState.square.x
        y: cueState.square.y
        width: cueState.square.width
        height: cueState.square.height
        z: 1
        visible: cueState.cueVisible && width > 0
        enabled: false
        Accessible.ignored: true

        TactileGestureCueSurface {
            Accessible.ignored: true
            x: cueState.paintArea.x
            y: cueState.paintArea.y
            width: cueState.paintArea.width
            height: cueState.paintArea.height
            margin: -cueState.paintArea.x
            mode: root.mode
            color: root.color
            progress: cueState.paintProgress
        }
    }
}
