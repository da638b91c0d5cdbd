import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// Root view: the one look every screen inherits. The dark Material scheme is
// derived from the active colour theme, texts keep the case they are written
// in, and the locale is en-US. Sheets and dialogs take their parent from here
// (through Navigator.host), so they inherit the same look.
Control {
    id: root
    objectName: "velmoraApp"
    padding: 0

    Material.theme: Material.Dark
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.background
    Material.foreground: AppStyle.onSurface
    locale: Qt.locale(AppStyle.localeName)
    // Material upper-cases button texts; ours show as written.
    font.capitalization: Font.MixedCase

    background: Rectangle {
        color: AppTheme.background
    }

    contentItem: NavigationHost {
        id: navigation
        initialItem: HomeScreen {}
    }

    KeyboardActivation {
        window: root.Window.window
    }

    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
}
