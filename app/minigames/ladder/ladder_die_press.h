#pragma once

#include "app/tactile/gesture_sample.h"
#include "app/tactile/gesture_strength.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <chrono>
#include <optional>

namespace velmora {

// A toss measured from a press on the die panel.
struct LadderToss {
    QPointF direction{0.0, -1.0};
    // 0.18 to 1.
    double energy = 0.18;
    double rawRate = 0.0;
};

// The one tracked press on the die panel: where it began, its samples (at
// most 32, the first always kept), whether it moved past 8 px, the toss it
// makes and the throw strength of its release.
class LadderDiePress {
public:
    static constexpr int kMaxSamples = 32;
    static constexpr double kMoveSlop = 8.0;
    static constexpr double kRestPower = 0.18;
    static constexpr std::chrono::milliseconds kTailWindow{160};
    // The panel size assumed before it is laid out.
    static constexpr QSizeF kFallbackPanel{320.0, 190.0};

    bool isTracking() const { return _pointerId.has_value(); }
    bool isTracking(int pointerId) const { return _pointerId == pointerId; }
    std::optional<QPointF> start() const { return _start; }
    bool moved() const { return _moved; }
    bool holding() const { return _holding; }
    double launchPower() const { return _launchPower; }
    const QList<GestureSample>& samples() const { return _samples; }

    void begin(int pointerId, QPointF position, std::chrono::microseconds time, bool holding);
    // Adds a sample, drops the second one past 32, marks a move past 8 px
    // and measures the power.
    void move(QPointF position, std::chrono::microseconds time, QSizeF panel);
    // The release sample, unless the last one lies within 0.5 px.
    void finish(QPointF position, std::chrono::microseconds time);
    // Forgets the press; true when the die was held.
    bool clear();

    LadderToss toss(QPointF position, QSizeF panel) const;
    // The throw of a moved press: flick from a raw rate of 0.72, else drag;
    // soft below energy 0.38, medium below 0.68, else hard.
    static GestureStrength strengthOf(const LadderToss& toss);
    // A panel point in -1..1 on both axes; (0, 0) without a laid-out panel.
    static QPointF normalized(QPointF position, QSizeF panel);

private:
    std::optional<int> _pointerId;
    std::optional<QPointF> _start;
    std::chrono::microseconds _startTime{0};
    bool _moved = false;
    bool _holding = false;
    double _launchPower = kRestPower;
    QList<GestureSample> _samples;
};

// Taps, Fate's throws and momentum rolls all use this gentle strength.
inline constexpr GestureStrength kLadderTapStrength{GestureKind::tap, GestureTier::tap, 0.28, 0.8,
                                                    QPointF(0.0, -1.0)};

} // namespace velmora
