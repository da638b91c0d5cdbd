/*
 * Computes the hero's positions from the progress t alone, so the same t gives the same frame. One
 * unit of t is a full orbit. Badge offsets use the fixed kSize while the route scales with the
 * canvas, so both share an orbit only when the canvas's shorter side is kSize.
 */
#include "app/adventure/adventure_hero_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::adventure_hero {

namespace {
constexpr double kTau = 2 * std::numbers::pi;
// Each badge's place on the orbit, in turns of pi after the loop's angle.
constexpr double kBadgePhase[kBadgeCount] = {0.0, 0.72, 1.38};
} // namespace

double discTurn(double t) { return kDiscTurn * kTau * t; }

QPointF badgeOffset(int badge, double t) {
    // Badge 1 at t = 0 stands at 0.72 pi, about 130 degrees; an index outside 0..2 takes the
    // nearest badge.
    const double angle = kTau * t + kBadgePhase[std::clamp(badge, 0, kBadgeCount - 1)] * std::numbers::pi;
    const double radius = kOrbitFraction * kSize;
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

double routeRadius(QSizeF size) { return kOrbitFraction * std::min(size.width(), size.height()); }

std::vector<RouteDot> routeDots(double t, QSizeF size) {
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double radius = routeRadius(size);
    std::vector<RouteDot> dots;
    dots.reserve(kRouteDots);
    for (int i = 0; i < kRouteDots; ++i) {
        const double angle = kTau * t + i * kTau / kRouteDots;
        dots.push_back({centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius),
                        i % 3 == 0 ? 2.2 : 1.2});
    }
    return dots;
}

const char* badgeEmoji(int badge) {
    static const char* const emoji[kBadgeCount] = {"🍜", "🎨", "🌿"};
    return emoji[std::clamp(badge, 0, kBadgeCount - 1)];
}

} // namespace velmora::adventure_hero
