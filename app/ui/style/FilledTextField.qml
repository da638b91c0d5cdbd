import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// The app's text field: filled with the surface colour, rounded 16, no line
// until focused, then a 2-wide line in the primary colour.
TextField {
    id: field
    leftPadding: AppStyle.fieldPaddingH
    rightPadding: AppStyle.fieldPaddingH
    topPadding: AppStyle.fieldPaddingV
    bottomPadding: AppStyle.fieldPaddingV
    color: AppStyle.onSurface
    placeholderTextColor: Qt.rgba(1, 1, 1, 0.5)
    background: Rectangle {
        implicitWidth: 200
        radius: AppStyle.fieldRadius
        color: AppTheme.surface
        border.width: field.activeFocus ? AppStyle.fieldFocusBorder : 0
        border.color: AppTheme.primary
    }
}
