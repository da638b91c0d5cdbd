import QtQuick
import Velmora.App

// The run's statistics as a centred row of pills, shrunk to fit, never grown.
Item {
    id: bar
    objectName: "quest_stats"
    property var pills: []
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        scale: Math.min(1, bar.width / Math.max(1, implicitWidth))
        Repeater {
            model: bar.pills
            QuestPill { required property var modelData; text: modelData.text; highlighted: modelData.highlighted }
        }
    }
}
