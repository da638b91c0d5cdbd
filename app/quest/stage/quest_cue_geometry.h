#pragma once

#include <QPointF>
#include <QRgb>

#include <vector>

namespace velmora {

// The painted cues over the battle stage, on a canvas of w x h: the strike
// arc of an attack and the ray burst of a hit. Pure geometry, so the painters
// only stroke what these give.
namespace QuestCueGeometry {

inline constexpr QRgb kCyanAccent = 0xFF18FFFF;
inline constexpr QRgb kOrangeAccent = 0xFFFFAB40;
inline constexpr QRgb kPurpleAccent = 0xFFE040FB;
inline constexpr QRgb kAmberAccent = 0xFFFFD740;
inline constexpr QRgb kRedAccent = 0xFFFF5252;

struct StrikeArc {
    QPointF start;
    QPointF control;
    QPointF target;
    QRgb color = 0;
    double glowWidth = 0;
    double glowAlpha = 0;
    double lineWidth = 0;
    double lineAlpha = 0;
};

struct Puff {
    QPointF centre;
    double radius = 0;
};

StrikeArc strikeArc(double w, double h, bool fromHero, bool spell, bool miss);
// The point of the quadratic curve at parameter t (0..1).
QPointF arcPoint(const StrikeArc& arc, double t);
// The drawn part of the arc as a polyline, `progress` of its length.
std::vector<QPointF> drawnArc(const StrikeArc& arc, double progress, int segments = 32);
// The two strokes of the arrow head at the drawn end; empty while too short.
std::vector<QPointF> arrowHead(const StrikeArc& arc, double progress);
std::vector<QPointF> sparkles(double w, double h);
// The dust puffs (white, alpha 0.12a) and the star centres with radii of
// the scuffle at the target; a = the returned strength (0 when none shows).
struct Scuffle {
    double strength = 0;
    std::vector<Puff> puffs;
    std::vector<Puff> stars;
};
Scuffle scuffle(const StrikeArc& arc, bool miss, double progress);
// A four-pointed star, first tip straight up.
std::vector<QPointF> starPoints(QPointF centre, double radius);

struct ImpactRays {
    QPointF centre;
    QRgb color = 0;
    double strength = 0;
    // Pairs of points: from, to.
    std::vector<QPointF> segments;
};
ImpactRays impactRays(double w, double h, bool heroHit, double progress);

} // namespace QuestCueGeometry

} // namespace velmora
