#pragma once

#include <QColor>

namespace velmora {

// Material palette shades the mini games name (an accent is the swatch's A200).
namespace minigame_colors {

inline constexpr QRgb cyanAccent = 0xFF18FFFF;
inline constexpr QRgb pinkAccent = 0xFFFF4081;
inline constexpr QRgb amberAccent = 0xFFFFD740;
inline constexpr QRgb lightBlueAccent = 0xFF40C4FF;
inline constexpr QRgb redAccent = 0xFFFF5252;
inline constexpr QRgb greenAccent = 0xFF69F0AE;
inline constexpr QRgb lightGreenAccent = 0xFFB2FF59;
inline constexpr QRgb purpleAccent = 0xFFE040FB;
inline constexpr QRgb tealAccent = 0xFF64FFDA;
inline constexpr QRgb amber = 0xFFFFC107;
inline constexpr QRgb brown = 0xFF795548;
inline constexpr QRgb white = 0xFFFFFFFF;

// White at the given opacity (0 to 1).
inline QColor whiteAt(double opacity) {
    QColor color(white);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

} // namespace minigame_colors

} // namespace velmora
