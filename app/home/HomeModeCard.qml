import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora.App

// One mode card of the home grid: the theme-tinted gradient with its shadow,
// the watermark icon, the emoji badge, title and subtitle, and the info button.
Item {
    id: root

    required property var card
    required property var metrics
    required property var tint

    signal activated()
    signal infoRequested()

    objectName: "home_card_" + root.card.key

    // The whole card is one control: Tab reaches it, Enter or Space opens the mode,
    // and a screen reader hears the mode's name with its subtitle.
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.card.title
    Accessible.description: root.card.subtitle
    Accessible.focusable: true
    Accessible.onPressAction: root.activated()
    Keys.onReturnPressed: root.activated()
    Keys.onEnterPressed: root.activated()
    Keys.onSpacePressed: root.activated()

    // Shadow: the card's shape in the tint's shadow colour, offset and blurred.
    SoftShadow {
        id: shadow
        x: -extent
        y: root.metrics.shadowOffset - extent
        width: root.width + 2 * extent
        height: root.height + 2 * extent
        radius: 18
        blur: root.metrics.shadowBlur
        color: root.tint.shadow
    }

    // The face: the watermark is drawn into a texture of its own and the one
    // card shader lays it over the gradient and rounds the corners.
    MaterialIcon {
        id: watermarkIcon
        objectName: "home_card_watermark_" + root.card.key
        name: root.card.icon
        size: root.metrics.watermarkSize
        width: size
        height: size
        color: Qt.rgba(1, 1, 1, 0.14)
        x: root.width - width + 18
        y: root.height - height + 18
        visible: false
        layer.enabled: true
    }

    ShaderEffect {
        id: face
        anchors.fill: parent
        readonly property color startColor: root.tint.start
        readonly property color endColor: root.tint.end
        readonly property size cardSize: Qt.size(width, height)
        readonly property real radius: 18
        readonly property rect watermarkRect: Qt.rect(watermarkIcon.x, watermarkIcon.y,
                                                      watermarkIcon.width, watermarkIcon.height)
        readonly property Item watermark: watermarkIcon
        fragmentShader: "qrc:/qt/qml/Velmora/App/home/shaders/rounded_card.frag.qsb"
    }

    MouseArea {
        id: tapArea
        objectName: "home_card_tap_" + root.card.key
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()
    }

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: "white"
        opacity: tapArea.pressed ? 0.08 : 0
    }

    Rectangle {
        objectName: "home_card_focus_" + root.card.key
        anchors.fill: parent
        anchors.margins: -3
        radius: 21
        color: "transparent"
        border.width: 2
        border.color: "white"
        visible: root.activeFocus
    }

    Column {
        id: content
        anchors.fill: parent
        anchors.leftMargin: root.metrics.padding
        anchors.rightMargin: root.metrics.padding
        anchors.topMargin: root.metrics.verticalPadding
        anchors.bottomMargin: root.metrics.verticalPadding

        Rectangle {
            id: badge
            width: root.metrics.badgeSize
            height: width
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.18)
            border.color: Qt.rgba(1, 1, 1, 0.35)
            border.width: 1
            EmojiText {
                anchors.centerIn: parent
                Accessible.ignored: true
                text: root.card.emoji
                size: root.metrics.emojiSize
            }
        }

        Item {
            width: 1
            height: Math.max(0, content.height - badge.height - title.height
                             - (subtitle.visible ? subtitle.height : 0))
        }

        Label {
            id: title
            objectName: "home_card_title_" + root.card.key
            Accessible.ignored: true
            width: content.width
            text: root.card.title
            textFormat: Text.PlainText
            color: "white"
            font.weight: 900
            font.pixelSize: root.metrics.titleSize
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            maximumLineCount: 1
            height: root.metrics.titleSize * 1.3
            verticalAlignment: Text.AlignVCenter
        }

        Label {
            id: subtitle
            objectName: "home_card_subtitle_" + root.card.key
            Accessible.ignored: true
            visible: root.metrics.showSubtitle
            width: content.width
            text: root.card.subtitle
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.82)
            font.weight: 700
            font.pixelSize: 13
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    IconAction {
        objectName: "home_card_info_" + root.card.key
        anchors.top: parent.top
        anchors.right: parent.right
        implicitWidth: 36
        implicitHeight: 36
        text: root.card.infoLabel
        iconName: "info"
        iconSize: root.metrics.infoIconSize
        iconColor: Qt.rgba(1, 1, 1, 0.7)
        onClicked: root.infoRequested()
    }
}
