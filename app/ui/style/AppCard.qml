import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// The app's card: surface colour, rounded 24, elevation 8 with a shadow in
// the secondary colour at 30 %.
Pane {
    id: card
    padding: 16
    Material.elevation: AppStyle.cardElevation
    background: Item {
        Rectangle {
            // A soft offset shadow in the secondary colour.
            anchors.fill: parent
            anchors.topMargin: card.Material.elevation / 2
            anchors.bottomMargin: -card.Material.elevation / 2
            radius: AppStyle.cardRadius
            color: Qt.rgba(AppTheme.secondary.r, AppTheme.secondary.g, AppTheme.secondary.b,
                           AppStyle.cardShadowOpacity)
        }
        Rectangle {
            anchors.fill: parent
            radius: AppStyle.cardRadius
            color: AppTheme.surface
        }
    }
}
