import QtQuick
import Velmora.App

// The painted cue of a moment, replayed from the start for every new serial.
QuestCuePainter {
    id: cue
    property int momentSerial: 0
    visible: durationMs > 0
    onMomentSerialChanged: { progress = 0; run.restart() }
    onMomentChanged: { progress = 0; run.restart() }
    NumberAnimation {
        id: run
        target: cue
        property: "progress"
        from: 0; to: 1
        duration: Math.max(1, cue.durationMs)
        easing.type: Easing.OutCubic
    }
}
