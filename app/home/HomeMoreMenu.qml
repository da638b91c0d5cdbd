import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// The narrow home bar's "More" menu: share, history, about.
Menu {
    id: menu
    objectName: "home_more_menu"

    signal shareRequested()
    signal historyRequested()
    signal aboutRequested()

    Material.background: AppTheme.surface
    font.capitalization: Font.MixedCase

    IconMenuItem {
        objectName: "home_menu_share"
        text: "Share Velmora"
        iconName: "share"
        onTriggered: menu.shareRequested()
    }
    IconMenuItem {
        objectName: "home_menu_history"
        text: "History"
        iconName: "history"
        onTriggered: menu.historyRequested()
    }
    IconMenuItem {
        objectName: "home_menu_about"
        text: "About & Legal"
        iconName: "info"
        onTriggered: menu.aboutRequested()
    }
}
