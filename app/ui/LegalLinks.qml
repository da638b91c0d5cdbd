import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// The two legal text buttons in a centred, wrapping row.
Item {
    id: links
    objectName: "legalLinks"
    implicitWidth: flow.implicitWidth
    implicitHeight: flow.implicitHeight

    Flow {
        id: flow
        width: Math.min(links.width > 0 ? links.width : implicitWidth, privacy.width + terms.width + spacing)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 2

        AppButton {
            id: privacy
            objectName: "legalPrivacy"
            flat: true
            text: "Privacy Policy"
            onClicked: LegalLinksController.open(links, LegalLinksController.privacyUrl)
        }
        AppButton {
            id: terms
            objectName: "legalTerms"
            flat: true
            text: "Terms"
            onClicked: LegalLinksController.open(links, LegalLinksController.termsUrl)
        }
    }
}
