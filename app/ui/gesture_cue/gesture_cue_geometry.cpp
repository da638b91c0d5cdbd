/*
 * Turns a loop position and a stage size into the numbers and shapes the hint is drawn from. The
 * timeline functions map progress to opacity and travel, and cueFrame() combines them with the
 * fixed paths into one pose. cueExtent() and cueSquare() place the hint on the stage, while
 * designPlacement() maps the design box onto a painted area. Everything here is a pure function
 * without shared state.
 */
#include "app/ui/gesture_cue/gesture_cue_geometry.h"

#include "app/ui/gesture_cue/cubic_easing.h"

#include <algorithm>
#include <cmath>

namespace velmora::gesture_cue {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Infinities as well as NaN become 0, the start of the loop; std::clamp alone would pass NaN
// through.
double clampedProgress(double p) {
    return std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
}

// Fraction of the way through [from, to].
double within(double p, double from, double to) {
    return std::clamp((p - from) / (to - from), 0.0, 1.0);
}

// An unbounded side takes the screen's; NaN stays NaN and shows nothing.
double boundedOr(double value, double fallback) {
    return std::isinf(value) && value > 0.0 ? fallback : value;
}

} // namespace

// Fades in from 0.18 over the first tenth, holds at 1 until 0.68, falls back by 0.78 and rests
// there. Both ends of the loop have the same value, so the wrap shows no jump.
double cueOpacity(double p) {
    p = clampedProgress(p);
    constexpr double kFloor = 0.18;
    if (p < 0.1) {
        return kFloor + (1.0 - kFloor) * kEaseOut.transform(within(p, 0.0, 0.1));
    }
    if (p < 0.68) {
        return 1.0;
    }
    if (p < 0.78) {
        return 1.0 - (1.0 - kFloor) * kEaseInOut.transform(within(p, 0.68, 0.78));
    }
    return kFloor;
}

// The finger waits, moves up, holds, then returns from 0.76 on. The opacity reaches its floor at
// 0.78, so nearly all of the return happens while the hint is faint.
double flickTravel(double p) {
    p = clampedProgress(p);
    if (p < 0.1) {
        return 0.0;
    }
    if (p < 0.58) {
        return kEaseOutCubic.transform(within(p, 0.1, 0.58));
    }
    if (p < 0.76) {
        return 1.0;
    }
    return 1.0 - kEaseInOutCubic.transform(within(p, 0.76, 1.0));
}

// Needs no return phase: a travel of 1 is a full turn, which ends on the point where the next loop
// starts.
double spinTravel(double p) {
    p = clampedProgress(p);
    if (p < 0.1) {
        return 0.0;
    }
    if (p < 0.76) {
        return kEaseInOutCubic.transform(within(p, 0.1, 0.76));
    }
    return 1.0;
}

double cueExtent(QSizeF layout, QSizeF screen) {
    const double side = std::min(boundedOr(layout.width(), screen.width()),
                                 boundedOr(layout.height(), screen.height()));
    if (!std::isfinite(side) || side <= 0.0) {
        return 0.0;
    }
    // The factor drops at 600, so a side of 599 gives about 186 and a side of 600 gives 120.
    const double factor = side >= 600.0 ? 0.2 : 0.31;
    // A side of 200 yields 62 and is raised to 96; 1200 yields 240 and is cut to 216. Capping both
    // limits at the side keeps a stage of 80 at 80 and the lower limit no greater than the upper.
    return std::clamp(side * factor, std::min(96.0, side), std::min(216.0, side));
}

QRectF cueSquare(QSizeF layout, QSizeF screen, QPointF alignment, QPointF offset) {
    const double extent = cueExtent(layout, screen);
    if (extent <= 0.0) {
        return {};
    }
    const double width = boundedOr(layout.width(), screen.width());
    const double height = boundedOr(layout.height(), screen.height());
    // Maps -1, 0 and 1 to the start, middle and end of the free space: width 1000, extent 200 and
    // alignment 0 give x = 400 before the offset.
    const double x = (width - extent) * (alignment.x() + 1.0) / 2.0 + offset.x();
    const double y = (height - extent) * (alignment.y() + 1.0) / 2.0 + offset.y();
    return {x, y, extent, extent};
}

DesignPlacement designPlacement(QSizeF size) {
    const double side = std::min(size.width(), size.height());
    if (!std::isfinite(side) || side <= 0.0) {
        return {};
    }
    // The shorter side sets one scale for both axes and the rest is split evenly: 320 x 200 gives
    // scale 1.25 and origin (60, 0).
    const double scale = side / kDesignSide;
    return {scale, QPointF((size.width() - kDesignSide * scale) / 2.0,
                           (size.height() - kDesignSide * scale) / 2.0)};
}

QPointF spinPoint(double sweep) {
    // Angle 0 points right, so a quarter turn is taken off to start at the top: sweep 0 gives (80,
    // 32), and a sweep of pi / 2 gives (117, 69).
    const double angle = sweep - kPi / 2.0;
    return kSpinCentre + QPointF(kSpinRadius * std::cos(angle), kSpinRadius * std::sin(angle));
}

std::vector<QPointF> spinArc(double sweep) {
    // About one segment per 3 degrees keeps the chord error under 0.02 design units.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 60.0))));
    std::vector<QPointF> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    // Both ends are included, so there is one more point than segments; a zero sweep yields the
    // top point twice.
    for (int i = 0; i <= segments; ++i) {
        points.push_back(spinPoint(sweep * i / segments));
    }
    return points;
}

// Fills only the field of the chosen mode, activeLine or activeSweep, and leaves the other at its
// default.
CueFrame cueFrame(TactileGestureCueMode mode, double p) {
    CueFrame frame;
    frame.opacity = cueOpacity(p);
    if (mode == TactileGestureCueMode::UpwardFlick) {
        frame.travel = flickTravel(p);
        frame.finger = kFlickStart + (kFlickEnd - kFlickStart) * frame.travel;
        frame.activeLine = QLineF(kFlickStart, frame.finger);
    } else {
        frame.travel = spinTravel(p);
        frame.activeSweep = 2.0 * kPi * frame.travel;
        frame.finger = spinPoint(frame.activeSweep);
    }
    return frame;
}

std::vector<QLineF> arrowhead(QPointF tip, QPointF direction) {
    const double length = std::hypot(direction.x(), direction.y());
    // Written as a negation so that a NaN length is rejected along with zero, before the division.
    if (!(length > 0.0)) {
        return {};
    }
    const QPointF d = direction / length;
    const QPointF normal(-d.y(), d.x());
    // For the upward guide with its tip at (80, 30), the barbs end at (84.5, 39) and (75.5, 39).
    return {QLineF(tip, tip - 9.0 * d + 4.5 * normal), QLineF(tip, tip - 9.0 * d - 4.5 * normal)};
}

std::vector<QLineF> flickGuideArrow() {
    return arrowhead(kFlickArrowTip, QPointF(0.0, -1.0));
}

std::vector<QLineF> spinGuideArrow() {
    // Clockwise on screen (y down) is the direction of growing angle.
    const double angle = kSpinGuideSweep - kPi / 2.0;
    // The direction is the derivative of the circle point by its angle, so the head lies along the
    // tangent where the guide ends.
    return arrowhead(spinPoint(kSpinGuideSweep), QPointF(-std::sin(angle), std::cos(angle)));
}

// The origin is the centre of the fingertip's rounding, whose curve peaks at y = -6. Placing the
// path at the finger position therefore puts the tip right on the stroke.
QPainterPath handSilhouette() {
    QPainterPath path;
    path.moveTo(-6, 24);
    path.lineTo(-6, 0);
    path.cubicTo(-6, -8, 6, -8, 6, 0);
    path.lineTo(6, 23);
    path.cubicTo(10, 18, 17, 21, 17, 29);
    path.lineTo(17, 39);
    path.cubicTo(17, 50, 10, 56, 0, 56);
    path.lineTo(-7, 56);
    path.cubicTo(-15, 56, -20, 50, -21, 42);
    path.lineTo(-23, 31);
    path.cubicTo(-24, 25, -17, 22, -13, 27);
    path.lineTo(-6, 34);
    path.closeSubpath();
    return path;
}

} // namespace velmora::gesture_cue
