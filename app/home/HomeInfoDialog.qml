import QtQuick
import QtQuick.Controls
import Velmora.App

// A card's info dialog; the home page fills in the card's emoji and texts.
AppDialog {
    objectName: "home_info_dialog"
    footer: DialogButtonBox {
        AppButton {
            objectName: "home_info_got_it"
            text: "Got it"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
