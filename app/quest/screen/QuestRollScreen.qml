import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// The quest roll: the hero choice, the run with its battle stage and dice
// table, and the result; one shown at a time by the run's phase.
Page {
    id: page
    objectName: "questRollScreen"
    title: "Quest Roll"
    Accessible.name: title
    StackView.onActivated: forceActiveFocus()

    readonly property alias questState: questState

    QuestRollScreenState {
        id: questState
    }

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.background }
            GradientStop { position: 0.55; color: Qt.rgba(AppTheme.secondary.r, AppTheme.secondary.g, AppTheme.secondary.b, 0.22) }
            GradientStop { position: 1; color: Qt.rgba(AppTheme.tertiary.r, AppTheme.tertiary.g, AppTheme.tertiary.b, 0.14) }
        }
    }

    header: MinigameAppBar {
        title: "QUEST ROLL"
        accent: AppTheme.primary
        IconAction {
            objectName: "quest_app_bar_action"
            text: questState.appBarAction.tooltip
            iconName: questState.appBarAction.icon
            onClicked: questState.triggerAppBarAction()
        }
    }

    Loader {
        id: view
        objectName: "quest_view"
        anchors.fill: parent
        sourceComponent: page.questState.phase === "running" ? runView
                         : page.questState.phase === "complete" ? completeView : setupView
        onLoaded: { item.opacity = 0; fadeIn.restart() }
        NumberAnimation { id: fadeIn; target: view.item; property: "opacity"; from: 0; to: 1; duration: 220 }
    }
    Component {
        id: setupView
        QuestSetupView { questState: page.questState }
    }
    Component {
        id: runView
        QuestRunView { questState: page.questState; flatOnly: page.questState.renderFallback }
    }
    Component {
        id: completeView
        QuestCompleteView { questState: page.questState }
    }

    JuiceConfetti {
        anchors.fill: parent
        trigger: questState.confettiTrigger
        duration: 3000
        particleCount: 45
        colors: [AppTheme.primary, AppTheme.secondary, AppTheme.tertiary, "white"]
    }
    ImpactBurst {
        anchors.fill: parent
        trigger: questState.impactTrigger
        color: questState.impactColor
        alignment: Qt.point(0, 0)
        duration: 560
    }
}
