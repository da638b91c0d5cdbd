#pragma once

#include <QColor>
#include <QString>

namespace velmora {

// One slice as the stage shows it: the screen uses "option-<i>" ids.
struct Wheel3dSlice {
    QString id;
    QString label;
    QColor color;

    friend bool operator==(const Wheel3dSlice&, const Wheel3dSlice&) = default;
};

} // namespace velmora
