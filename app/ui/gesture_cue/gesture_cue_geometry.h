#pragma once

#include "app/ui/gesture_cue/tactile_gesture_cue_mode.h"

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <vector>

namespace velmora::gesture_cue {

// The hint is drawn in a 160 x 160 design box (y down) scaled onto its square.
inline constexpr double kDesignSide = 160.0;
// The pose shown when the loop may not run: finger near the end of its stroke.
inline constexpr double kStillProgress = 0.48;

// The hand and its blurred shadow reach about 0.11 of the square past its
// lower edge at the bottom of the spin; the painted area is this much larger per side.
inline constexpr double kPaintMarginFraction = 0.125;

// Timeline of one loop, p in 0 .. 1 (clamped).
double cueOpacity(double p);
double flickTravel(double p);
double spinTravel(double p);

// Side of the hint square for a stage of `layout` (unbounded sides take the
// screen's); 0 when there is no finite positive side to work with.
double cueExtent(QSizeF layout, QSizeF screen);

// The hint square inside the stage: placed by `alignment` (-1 .. 1 of the
// free space per axis) and moved by `offset`; empty when there is no extent.
QRectF cueSquare(QSizeF layout, QSizeF screen, QPointF alignment, QPointF offset);

// Where the design box lands in a painted area of `size`: scale and top-left.
struct DesignPlacement {
    double scale = 0.0;
    QPointF origin;
};
DesignPlacement designPlacement(QSizeF size);

// Everything that moves in one frame, in design coordinates.
struct CueFrame {
    double opacity = 0.0;
    double travel = 0.0;
    QPointF finger;
    // Upward flick: the line the finger has drawn so far.
    QLineF activeLine;
    // Circular spin: the sweep of the drawn arc, radians clockwise from the top.
    double activeSweep = 0.0;
};
CueFrame cueFrame(TactileGestureCueMode mode, double p);

// Fixed design geometry of both paths.
inline constexpr QPointF kFlickStart{80.0, 103.0};
inline constexpr QPointF kFlickEnd{80.0, 42.0};
inline constexpr QPointF kFlickGuideEnd{80.0, 32.0};
inline constexpr QPointF kFlickArrowTip{80.0, 30.0};
inline constexpr QPointF kSpinCentre{80.0, 69.0};
inline constexpr double kSpinRadius = 37.0;
inline constexpr double kSpinGuideSweep = 1.72 * 3.14159265358979323846;

// Point of the spin circle `sweep` radians clockwise from its top.
QPointF spinPoint(double sweep);
// The spin arc from the top over `sweep` radians, as a polyline fine enough to look round.
std::vector<QPointF> spinArc(double sweep);

// The two barbs of an arrowhead at `tip` pointing along `direction`; none for a zero direction.
std::vector<QLineF> arrowhead(QPointF tip, QPointF direction);
// Arrowheads of the two guides.
std::vector<QLineF> flickGuideArrow();
std::vector<QLineF> spinGuideArrow();

// The ghost hand, fingertip at the origin, hanging down.
QPainterPath handSilhouette();

} // namespace velmora::gesture_cue
