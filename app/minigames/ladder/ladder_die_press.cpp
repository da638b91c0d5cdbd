/*
 * Records one press as timed samples and turns them into a toss. The order is begin, any number of
 * moves, finish, then toss and clear; clear empties the samples that toss measures. Direction and
 * rate come from the last 160 ms, while the drag length is taken from the starting point.
 * strengthOf then sorts the toss into a kind and tier.
 */
#include "app/minigames/ladder/ladder_die_press.h"

#include "app/dice/dice_roll_3d_response.h"
#include "app/tactile/gesture_trace.h"

#include <QLineF>

#include <algorithm>

namespace velmora {

void LadderDiePress::begin(int pointerId, QPointF position, std::chrono::microseconds time,
                           bool holding) {
    _pointerId = pointerId;
    _start = position;
    _startTime = time;
    // Sample times count from the press, so the first is zero and later ones subtract _startTime.
    _samples = {GestureSample{position, std::chrono::microseconds{0}}};
    _moved = false;
    _launchPower = kRestPower;
    _holding = holding;
}

void LadderDiePress::move(QPointF position, std::chrono::microseconds time, QSizeF panel) {
    _samples.append(GestureSample{position, time - _startTime});
    if (_samples.size() > kMaxSamples) {
        // Index 0 is the press point and must stay, so the oldest sample after it goes. The newest
        // samples, which the tail window needs, are kept.
        _samples.removeAt(1);
    }
    if (_start && QLineF(*_start, position).length() > kMoveSlop) {
        // Set once and never unset by a later move, so returning to the start does not turn a drag
        // back into a tap.
        _moved = true;
    }
    _launchPower = toss(position, panel).energy;
}

void LadderDiePress::finish(QPointF position, std::chrono::microseconds time) {
    // Skipping a near-identical release point avoids a duplicate sample at the end of the trace.
    if (_samples.isEmpty() || QLineF(_samples.last().position, position).length() > 0.5) {
        _samples.append(GestureSample{position, time - _startTime});
    }
}

bool LadderDiePress::clear() {
    // Read before the reset below, since the caller needs the old value.
    const bool wasHolding = _holding;
    _pointerId.reset();
    _start.reset();
    _moved = false;
    _samples.clear();
    _launchPower = kRestPower;
    _holding = false;
    return wasHolding;
}

LadderToss LadderDiePress::toss(QPointF position, QSizeF panel) const {
    const QSizeF size = panel.isEmpty() ? kFallbackPanel : panel;
    // Drag is measured against the shorter side, at least 1 to avoid dividing by zero. On the 320
    // x 190 fallback, a 95 px drag counts as 95 / 190 = 0.5.
    const double side = std::max(1.0, std::min(size.width(), size.height()));
    const GestureTrace trace(GestureKind::flick, size, 0.18 * side, _samples);
    const GestureStrength tail = trace.resolveTail(kTailWindow);
    const double drag = _start ? QLineF(*_start, position).length() : 0.0;
    return {tail.direction, DiceRoll3dResponse::energyFromToss(tail.rawRate, drag / side),
            tail.rawRate};
}

GestureStrength LadderDiePress::strengthOf(const LadderToss& toss) {
    GestureStrength strength;
    // Kind depends on rate and tier on energy, independently: rate 0.8 with energy 0.5 is a medium
    // flick.
    strength.kind = toss.rawRate >= 0.72 ? GestureKind::flick : GestureKind::drag;
    strength.tier = toss.energy < 0.38   ? GestureTier::soft
                    : toss.energy < 0.68 ? GestureTier::medium
                                         : GestureTier::hard;
    strength.normalized = toss.energy;
    strength.rawRate = toss.rawRate;
    strength.direction = toss.direction;
    return strength;
}

QPointF LadderDiePress::normalized(QPointF position, QSizeF panel) {
    if (panel.isEmpty()) {
        return {0.0, 0.0};
    }
    // Maps 0 to -1, the middle to 0 and the far edge to 1: x 150 in a width of 200 gives 0.5.
    return {position.x() / std::max(1.0, panel.width()) * 2.0 - 1.0,
            position.y() / std::max(1.0, panel.height()) * 2.0 - 1.0};
}

} // namespace velmora
