import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.App

// The top of the adventure screen: the animated hero, the title and one line
// of explanation; a row when wide, else a centred column.
Item {
    id: intro

    property bool compact: false
    property bool wide: false
    property var texts: ({})
    property real titleSize: 32
    property real textSize: 16

    implicitHeight: wide ? Math.max(hero.height, textColumn.implicitHeight)
                         : hero.height + 12 + textColumn.implicitHeight

    AdventureHero {
        id: hero
        objectName: "adventureHero"
        x: intro.wide ? 0 : (intro.width - width) / 2
        y: intro.wide ? (intro.height - height) / 2 : 0
        label: intro.texts.heroLabel
    }

    Column {
        id: textColumn
        x: intro.wide ? hero.width + 28 : 0
        y: intro.wide ? (intro.height - implicitHeight) / 2 : hero.height + 12
        width: intro.wide ? intro.width - hero.width - 28 : intro.width
        spacing: 8

        Label {
            id: titleLabel
            objectName: "adventureIntroTitle"
            width: parent.width
            text: intro.texts.introTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: intro.wide ? Text.AlignLeft : Text.AlignHCenter
            color: "white"
            font.pixelSize: intro.titleSize
            font.weight: Font.Black
            font.letterSpacing: 1.4
            Accessible.ignored: true
            HeadingMark { label: titleLabel }
        }
        Label {
            objectName: "adventureIntroText"
            width: parent.width
            text: intro.texts.introText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: intro.wide ? Text.AlignLeft : Text.AlignHCenter
            color: Qt.rgba(1, 1, 1, 0.68)
            font.pixelSize: intro.textSize
        }
    }
}
