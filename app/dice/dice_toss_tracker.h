#pragma once

#include "app/tactile/gesture_sample.h"
#include "app/tactile/gesture_strength.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <optional>

namespace velmora {

// The grab-and-toss hold on the dice arena: one tracked pointer, its samples
// (at most 32, the first kept), whether it moved, and the toss energy read
// from the samples and the drag. A release turns the hold into the stroke the
// roll is thrown with. Positions are the arena's local logical pixels.
class DiceTossTracker {
public:
    static constexpr int kMaxSamples = 32;
    static constexpr double kMoveSlop = 10.0;
    static constexpr double kRestEnergy = 0.18;
    static constexpr double kFlickRate = 0.72;
    static constexpr double kMaxPowerEnergy = 0.82;

    // The roll button's stroke, and that of a press that never moved.
    static constexpr GestureStrength kButtonStroke{GestureKind::tap, GestureTier::soft, 0.28, 0.8,
                                                   QPointF(0.0, -1.0)};

    struct Reading {
        QPointF direction{0.0, -1.0};
        double energy = kRestEnergy;
        double rate = 0.0;
    };

    enum class Down { tracked, cancelledHold, ignored };

    // The laid-out arena (empty until laid out: points map to the centre and
    // readings assume 500 x 500).
    void setArenaSize(QSizeF size) { _arena = size; }
    QSizeF arenaSize() const { return _arena; }

    // A press. A second pointer while one is tracked cancels the hold and is
    // not tracked itself.
    Down down(int pointerId, QPointF position, std::chrono::microseconds time);
    // Returns whether the tracked pointer moved the hold.
    bool move(int pointerId, QPointF position, std::chrono::microseconds time);
    // The release of the tracked pointer: the stroke to throw with, or none
    // for another pointer. The hold is cleared either way.
    std::optional<GestureStrength> up(int pointerId, QPointF position, std::chrono::microseconds time);
    // Returns whether the tracked pointer was let go.
    bool cancel(int pointerId);
    void clear();

    bool holding() const { return _pointer.has_value(); }
    bool isTracking(int pointerId) const { return _pointer && *_pointer == pointerId; }
    bool moved() const { return _moved; }
    double energy() const { return _energy; }
    QPointF startPoint() const { return _start; }
    QPointF currentPoint() const { return _current; }
    const QList<GestureSample>& samples() const { return _samples; }

    // -1..1 on both axes against the arena; (0, 0) without a laid-out arena.
    QPointF normalised(QPointF position) const;
    Reading reading(QPointF position) const;
    // The stroke a moved hold throws with, from the reading at its release.
    static GestureStrength strokeFrom(const Reading& reading, QPointF start, QPointF release);

    // The guide arrow from the hold's start S to the current point C: only a
    // ring around C within 5 pixels of S; otherwise a line S..E (E = C - 14u)
    // of width 4 + 5e, a head with its tip at C and its base at E - 12u ± 9n,
    // and a ring of radius 17 around C.
    struct Guide {
        bool ringOnly = true;
        double ringRadius = 22.0;
        QPointF lineEnd;
        double lineWidth = 4.0;
        QPointF tip;
        QPointF baseA;
        QPointF baseB;
    };
    static Guide guide(QPointF start, QPointF current, double energy);

    // "POWER 46% — RELEASE TO TOSS", or "MAX POWER — LET IT RIP!" from 0.82.
    static QString badgeText(double energy);

private:
    std::optional<int> _pointer;
    QPointF _start;
    QPointF _current;
    bool _moved = false;
    double _energy = kRestEnergy;
    QList<GestureSample> _samples;
    QSizeF _arena;
};

} // namespace velmora
