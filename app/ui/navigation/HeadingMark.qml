import QtQuick

// Announces a title as a heading. A Label resets its own accessible role when
// accessibility starts, so the role lives on this item laid over the label
// (which sets Accessible.ignored).
Item {
    required property Item label
    anchors.fill: label
    Accessible.role: Accessible.Heading
    Accessible.name: label.text
}
