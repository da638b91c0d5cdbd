import QtQuick
import Velmora.App

// The battle stage: the 3D room with both actors, the flat picture over it
// while the first models load (dimmed) or when a model is missing (in full),
// and the strike and impact cues. Only the flat picture when 3D is off.
Item {
    id: stage
    objectName: "quest_battle_stage"
    property var hero: ({})
    property var villain: ({})
    property string moment: "idle"
    property int momentSerial: 0
    property bool flatOnly: false
    readonly property bool actorsShown: view.item ? view.item.actorsShown : false
    readonly property bool modelsMissing: view.item ? view.item.modelsMissing : false
    // No 3D surface could be made: the flat picture in full from then on.
    property bool surfaceFailed: false
    clip: true

    Loader {
        id: view
        anchors.fill: parent
        active: !stage.flatOnly && stage.width > 0 && stage.height > 0
        sourceComponent: QuestRoll3dStage {
            objectName: "quest_battle_3d"
            hero: stage.hero
            villain: stage.villain
            moment: stage.moment
            momentSerial: stage.momentSerial
            onSurfaceFailed: stage.surfaceFailed = true
        }
    }
    QuestFlatStage {
        id: flat
        anchors.fill: parent
        hero: stage.hero
        villain: stage.villain
        moment: stage.moment
        momentSerial: stage.momentSerial
        drawsCue: stage.flatOnly || stage.surfaceFailed
        visible: opacity > 0
        opacity: stage.flatOnly || stage.surfaceFailed || stage.modelsMissing ? 1 : (stage.actorsShown ? 0 : 0.28)
        Behavior on opacity { NumberAnimation { duration: 180 } }
    }
    QuestCue {
        anchors.fill: parent
        visible: !stage.flatOnly && durationMs > 0
        moment: stage.moment
        momentSerial: stage.momentSerial
    }
}
