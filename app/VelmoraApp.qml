import QtQuick

Rectangle {
    color: "#0A050A"
}
