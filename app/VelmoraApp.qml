import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// Root view: the dark Material theme derived from the active colour theme,
// and the page stack whose first page is the home screen.
Item {
    id: root
    objectName: "velmoraApp"

    Material.theme: Material.Dark
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.background
    Material.foreground: "white"

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }

    NavigationHost {
        id: navigation
        anchors.fill: parent
        initialItem: HomeScreen {}
    }
}
