#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {
namespace gesture_cue {
Q_NAMESPACE
QML_NAMED_ELEMENT(TactileGestureCueMode)

// The stroke the ghost finger demonstrates.
enum class TactileGestureCueMode { UpwardFlick, CircularSpin };
Q_ENUM_NS(TactileGestureCueMode)

} // namespace gesture_cue

using gesture_cue::TactileGestureCueMode;

} // namespace velmora
