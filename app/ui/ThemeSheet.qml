import QtQuick
import QtQuick.Controls
import Velmora.App

// The "Themes" modal sheet: 86 % of the window, closed only by its close
// button. The sheet's content is made on opening and dropped on closing, so
// each opening counts as one view.
BottomSheet {
    id: themeSheet
    objectName: "themeSheet"

    title: "Themes"
    dismissible: false
    heightFraction: 0.86
    // "… selected." speaks of the sheet; it goes with it.
    onClosed: Navigator.hideSnackBar()

    Loader {
        id: loader
        width: themeSheet.width
        height: themeSheet.height
        active: themeSheet.visible
        sourceComponent: CosmeticSheet {
            onCloseRequested: themeSheet.close()
        }
    }
}
