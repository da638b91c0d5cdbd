/*
 * Follows one pointer from press to release and turns its path into a throw. down opens the hold,
 * move adds samples and refreshes the energy, and up takes a last reading, clears the hold and
 * builds the stroke from it. Calls for a pointer that is not tracked change nothing in move, up
 * and cancel. guide and badgeText use only their arguments, so they can be called at any time.
 */
#include "app/dice/dice_toss_tracker.h"

#include "app/dice/dice_roll_3d_response.h"
#include "app/tactile/gesture_trace.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr std::chrono::microseconds kTailWindow{160000};
constexpr double kFallbackSide = 500.0;
constexpr double kReleaseSampleSlop = 0.5;

bool laidOut(QSizeF size) { return size.width() > 0 && size.height() > 0; }

} // namespace

DiceTossTracker::Down DiceTossTracker::down(int pointerId, QPointF position,
                                           std::chrono::microseconds time) {
    if (_pointer) {
        // After this the first pointer is no longer tracked either, so its later moves and its
        // release are refused until a new press.
        clear();
        return Down::cancelledHold;
    }
    _pointer = pointerId;
    _start = position;
    _current = position;
    _samples = {GestureSample{position, time}};
    _moved = false;
    _energy = kRestEnergy;
    return Down::tracked;
}

bool DiceTossTracker::move(int pointerId, QPointF position, std::chrono::microseconds time) {
    if (!isTracking(pointerId)) {
        return false;
    }
    _current = position;
    _samples.append(GestureSample{position, time});
    if (_samples.size() > kMaxSamples) {
        // Dropping index 1 keeps the press itself: the 33rd sample leaves the press and the newest
        // 31.
        _samples.removeAt(1);
    }
    // Once set, this stays set for the hold, so dragging back to the start still counts as moved.
    if (QLineF(_start, position).length() > kMoveSlop) {
        _moved = true;
    }
    _energy = reading(position).energy;
    return true;
}

std::optional<GestureStrength> DiceTossTracker::up(int pointerId, QPointF position,
                                                   std::chrono::microseconds time) {
    if (!isTracking(pointerId)) {
        return std::nullopt;
    }
    if (_samples.isEmpty() || QLineF(_samples.last().position, position).length() > kReleaseSampleSlop) {
        _samples.append(GestureSample{position, time});
    }
    // These are copied out first because clear() resets the start, the samples and the moved flag.
    const bool moved = _moved;
    const Reading at = reading(position);
    const QPointF start = _start;
    clear();
    if (!moved) {
        return kButtonStroke;
    }
    return strokeFrom(at, start, position);
}

bool DiceTossTracker::cancel(int pointerId) {
    if (!isTracking(pointerId)) {
        return false;
    }
    clear();
    return true;
}

void DiceTossTracker::clear() {
    _pointer.reset();
    _start = {};
    _current = {};
    _samples.clear();
    _moved = false;
    _energy = kRestEnergy;
}

QPointF DiceTossTracker::normalised(QPointF position) const {
    if (!laidOut(_arena)) {
        return {0.0, 0.0};
    }
    return {position.x() / std::max(1.0, _arena.width()) * 2.0 - 1.0,
            position.y() / std::max(1.0, _arena.height()) * 2.0 - 1.0};
}

// The position only sets the drag; direction and rate come from the samples, so move and up add
// theirs before reading. Drag is measured against the shorter side: 150 pixels in a 300 x 400
// arena count as 0.5.
DiceTossTracker::Reading DiceTossTracker::reading(QPointF position) const {
    const QSizeF size = laidOut(_arena) ? _arena : QSizeF(kFallbackSide, kFallbackSide);
    const double shortest = std::max(1.0, std::min(size.width(), size.height()));
    const GestureTrace trace(GestureKind::flick, size, 0.14 * shortest, _samples);
    const GestureStrength tail = trace.resolveTail(kTailWindow);
    const double drag = _samples.isEmpty() ? 0.0 : QLineF(_start, position).length();
    Reading result;
    result.direction = tail.direction;
    result.rate = tail.rawRate;
    result.energy = DiceRoll3dResponse::energyFromToss(tail.rawRate, drag / shortest);
    return result;
}

GestureStrength DiceTossTracker::strokeFrom(const Reading& reading, QPointF start, QPointF release) {
    GestureStrength stroke;
    // Kind depends on the rate alone and tier on the energy alone, so a rate of 0.8 with an energy
    // of 0.3 is a soft flick.
    stroke.kind = reading.rate >= kFlickRate ? GestureKind::flick : GestureKind::drag;
    stroke.tier = reading.energy < 0.38   ? GestureTier::soft
                  : reading.energy < 0.68 ? GestureTier::medium
                                          : GestureTier::hard;
    stroke.normalized = reading.energy;
    stroke.rawRate = reading.rate;
    stroke.direction = DiceRoll3dResponse::tossDirection(release - start, reading.direction);
    return stroke;
}

DiceTossTracker::Guide DiceTossTracker::guide(QPointF start, QPointF current, double energy) {
    Guide g;
    g.tip = current;
    const QLineF span(start, current);
    if (span.length() < 5.0) {
        return g;
    }
    // The early return above keeps this from dividing by zero. From (0, 0) to (100, 0), u is (1,
    // 0) and n is (0, 1), so the line ends at (86, 0) and the head's base points are (74, 9) and
    // (74, -9).
    const QPointF u = (current - start) / span.length();
    const QPointF n(-u.y(), u.x());
    g.ringOnly = false;
    g.ringRadius = 17.0;
    g.lineEnd = current - 14.0 * u;
    g.lineWidth = 4.0 + 5.0 * energy;
    g.baseA = g.lineEnd - 12.0 * u + 9.0 * n;
    g.baseB = g.lineEnd - 12.0 * u - 9.0 * n;
    return g;
}

QString DiceTossTracker::badgeText(double energy) {
    if (energy >= kMaxPowerEnergy) {
        return QStringLiteral("MAX POWER \u2014 LET IT RIP!");
    }
    // Only %1 is replaced; the % after it is printed as it stands.
    return QStringLiteral("POWER %1% \u2014 RELEASE TO TOSS").arg(std::lround(energy * 100.0));
}

} // namespace velmora
