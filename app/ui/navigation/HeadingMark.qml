import QtQuick

// Announces a title as a heading. A Label resets its own accessible role when
// accessibility starts, so the role lives on this item laid over the label
// (which sets Accessible.ignored); it is the label's child or sibling.
Item {
    required property Item label
    x: label === parent ? 0 : label.x
    y: label === parent ? 0 : label.y
    width: label.width
    height: label.height
    Accessible.role: Accessible.Heading
    Accessible.name: label.text
}
