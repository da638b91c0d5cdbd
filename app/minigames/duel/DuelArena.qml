import QtQuick
import Qt5Compat.GraphicalEffects
import Velmora.App

// The puck arena: the blue half on top, the red half below; a pointer going
// down in a half strikes for that half's player.
Item {
    id: arena
    objectName: "duel_arena"
    property DuelScreenState duel

    Rectangle {
        id: topHalf
        objectName: "duel_top_half"
        width: parent.width
        height: parent.height / 2
        gradient: Gradient {
            GradientStop { position: 0; color: "#0D47A1" }
            GradientStop { position: 1; color: Qt.rgba(0.08, 0.4, 0.75, 0.5) }
        }
        MouseArea {
            anchors.fill: parent
            onPressed: (mouse) => arena.duel.tapDown(mouse.x, mouse.y, arena.width, arena.height, true)
        }
        DuelBanner {
            anchors.top: parent.top
            anchors.topMargin: 18
            anchors.horizontalCenter: parent.horizontalCenter
            text: arena.duel.topBanner
            accent: "#40C4FF"
            stunned: arena.duel.topStunned
        }
    }
    Rectangle {
        id: bottomHalf
        objectName: "duel_bottom_half"
        y: parent.height / 2
        width: parent.width
        height: parent.height / 2
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.78, 0.16, 0.16, 0.5) }
            GradientStop { position: 1; color: "#B71C1C" }
        }
        MouseArea {
            anchors.fill: parent
            // The bottom half's taps are arena coordinates shifted by half the height.
            onPressed: (mouse) => arena.duel.tapDown(mouse.x, mouse.y + arena.height / 2, arena.width, arena.height, false)
        }
        DuelBanner {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            anchors.horizontalCenter: parent.horizontalCenter
            text: arena.duel.bottomBanner
            accent: "#FF4081"
            stunned: arena.duel.bottomStunned
        }
    }

    DuelArenaView {
        anchors.fill: parent
        duel: arena.duel
    }

    // Side bands and goal bars sit above the halves and swallow their taps.
    Repeater {
        model: 2
        Rectangle {
            required property int index
            x: index === 0 ? 0 : arena.width * 0.95
            width: arena.width * 0.05
            height: arena.height
            color: Qt.rgba(1, 1, 1, 0.05)
            MouseArea { anchors.fill: parent }
        }
    }
    Repeater {
        model: 2
        Rectangle {
            required property int index
            x: arena.width * 0.05
            y: index === 0 ? 0 : arena.height * 0.98
            width: arena.width * 0.9
            height: arena.height * 0.02
            color: index === 0 ? Qt.rgba(0.39, 0.71, 0.96, 0.4) : Qt.rgba(0.9, 0.45, 0.45, 0.4)
            MouseArea { anchors.fill: parent }
        }
    }
    Row {
        x: arena.width * 0.05
        y: arena.height / 2 - 0.5
        spacing: (arena.width * 0.9 - 20 * arena.width * 0.9 / 40) / 19
        Repeater {
            model: 20
            Rectangle { width: arena.width * 0.9 / 40; height: 1; color: Qt.rgba(1, 1, 1, 0.2) }
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 60
        height: 60
        radius: 30
        color: "transparent"
        border.width: 1.5
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    Rectangle {
        objectName: "duel_rally"
        anchors.horizontalCenter: parent.horizontalCenter
        y: arena.height / 2 - 10 - height / 2
        width: rally.implicitWidth + 20
        height: rally.implicitHeight + 6
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.38)
        border.color: Qt.rgba(1, 1, 1, 0.16 + 0.34 * arena.duel.intensity)
        Text {
            id: rally
            anchors.centerIn: parent
            text: arena.duel.rallyLabel
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.55 + 0.35 * arena.duel.intensity)
            font.pixelSize: 11
            font.weight: Font.Black
            font.letterSpacing: 1.2
        }
    }
    Rectangle {
        visible: arena.duel.showsStrikeHint
        anchors.horizontalCenter: parent.horizontalCenter
        y: arena.height / 2 + 34 - height / 2
        width: hint.implicitWidth + 24
        height: hint.implicitHeight + 12
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.3)
        Text {
            id: hint
            anchors.centerIn: parent
            text: "TAP BEHIND THE PUCK TO STRIKE"
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 10
            font.weight: Font.Black
            font.letterSpacing: 1.0
        }
    }

    ImpactBurst {
        anchors.fill: parent
        trigger: arena.duel.impactCount
        color: arena.duel.impactColor
        alignment: arena.duel.impactAlignment
        duration: 420
    }
}
