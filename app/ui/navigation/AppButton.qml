import QtQuick
import QtQuick.Controls
import Velmora.App

// A Button whose accessible press action clicks it: Qt 6.4 reports the default
// action done without emitting clicked.
Button {
    id: control
    Accessible.onPressAction: if (control.enabled) control.clicked()
    FocusRing { target: control; radius: 8 }
}
