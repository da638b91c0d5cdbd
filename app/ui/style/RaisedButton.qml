import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// The app's raised button: primary background, white label, rounded 16.
Button {
    id: button
    highlighted: true
    Material.elevation: AppStyle.buttonElevation
    leftPadding: AppStyle.buttonPaddingH
    rightPadding: AppStyle.buttonPaddingH
    topPadding: AppStyle.buttonPaddingV
    bottomPadding: AppStyle.buttonPaddingV
    font.pixelSize: AppStyle.buttonLabelSize
    font.weight: AppStyle.buttonLabelWeight
    font.letterSpacing: AppStyle.buttonLabelSpacing
    font.capitalization: Font.MixedCase
    Accessible.name: text

    contentItem: Label {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitHeight: 48
        radius: AppStyle.buttonRadius
        color: button.enabled ? (button.down ? Qt.darker(AppTheme.primary, 1.15) : AppTheme.primary)
                              : Qt.rgba(1, 1, 1, 0.12)
        FocusRing { target: button; radius: AppStyle.buttonRadius + 3 }
    }
}
