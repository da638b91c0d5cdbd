#pragma once

#include <QString>

namespace velmora {

// Who opened the wheel screen: the home card, Vedi & Direra, or the adventure
// picker. It is the decision type reported to analytics and picks the history
// type and the share defaults.
enum class WheelScreenMode { Wheel, Snap, Adventure };

QString wheelScreenModeName(WheelScreenMode mode);
// "wheel", "snap" or "adventure"; anything else is the plain wheel.
WheelScreenMode wheelScreenModeFromName(const QString& name);

} // namespace velmora
