#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <vector>

// Where everything of the adventure hero stands at one moment of its loop.
// Angles grow clockwise on screen (y points down).
namespace velmora::adventure_hero {

inline constexpr double kSize = 112;
inline constexpr int kPeriodMs = 3600;
// The frame shown while the platform asks for reduced motion.
inline constexpr double kStillProgress = 0.18;
inline constexpr double kDiscFraction = 0.64;
inline constexpr double kIconFraction = 0.38;
inline constexpr double kOrbitFraction = 0.42;
inline constexpr double kDiscTurn = 0.14;
inline constexpr double kBadgeDiameter = 31;
inline constexpr int kBadgeCount = 3;
inline constexpr int kRouteDots = 18;

struct RouteDot {
    QPointF centre;
    double radius;
};

// The disc's turn in radians at progress t (the icon turns back by as much).
double discTurn(double t);
// The offset of badge i (0 food, 1 culture, 2 outdoors) from the hero's centre.
QPointF badgeOffset(int badge, double t);
// The 18 route dots on a canvas of `size`: every third one larger.
std::vector<RouteDot> routeDots(double t, QSizeF size);
// The route's outer ring radius on a canvas of `size`.
double routeRadius(QSizeF size);
// The badges' emoji, in order.
const char* badgeEmoji(int badge);

} // namespace velmora::adventure_hero
