#pragma once

#include "app/minigames/minigame_clock.h"
#include "app/tactile/seeded_random.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace velmora {

// What caused the latest impact burst; its colour follows from it.
enum class DuelImpactSource { none, leftRail, rightRail, miss, topStrike, bottomStrike };

// What a tap did; the screen gives light haptics on a miss, medium haptics and
// the hit sound on a strike.
enum class DuelTapResult { ignored, miss, strike };

// The first goal ends the game. The top player (option A) wins when the puck
// leaves through the bottom edge.
struct DuelGoal {
    bool topWon = false;
    int hits = 0;
    double durationSeconds = 0.0;

    friend bool operator==(const DuelGoal&, const DuelGoal&) = default;
};

// The kinematics and rules of the two-player puck duel. Coordinates are
// fractions of the arena (x of its width, y of its height, y down); every
// distance mixes the two as they are. The puck moves at constant velocity
// between strikes, bounces off the side rails without loss and speeds up with
// time. The screen drives it with frame ticks and taps and passes `now` in.
class DuelGame {
public:
    static constexpr double kServeSpeed = 0.35;
    static constexpr double kServeAngleSpread = 0.6;
    static constexpr double kLongestFrameStep = 0.05;
    static constexpr double kSubStep = 1.0 / 120.0;
    static constexpr double kRampPerSecond = 0.05;
    static constexpr double kRailInset = 0.09;
    static constexpr double kTopGoalLine = 0.02;
    static constexpr double kBottomGoalLine = 0.98;
    static constexpr int kTrailLength = 16;
    static constexpr double kTopReach = 0.55;
    static constexpr double kBottomReach = 0.45;
    static constexpr double kStrikeRadius = 0.25;
    static constexpr double kDeadCentre = 0.01;
    static constexpr int kRestrikeGuardMs = 400;
    static constexpr int kStunMs = 600;
    static constexpr double kMaxStrikeSpeed = 1.7;
    static constexpr double kStrikeSpeedGrowth = 1.08;
    static constexpr double kBasePuckSize = 28.0;
    static constexpr double kMaxPuckSize = 50.0;
    static constexpr double kRallyForFullIntensity = 14.0;
    static inline const QString kStrikeHint = QStringLiteral("TAP BEHIND THE PUCK TO STRIKE");

    // A game served from the centre at `now`: angle = (serveDraw - 0.5) x 0.6
    // from the vertical, towards the top goal when `serveTowardsTop`.
    DuelGame(MinigameTime now, double serveDraw, bool serveTowardsTop);
    // Draws the serve from `random`: first the double, then the bool.
    static DuelGame serve(MinigameTime now, SeededRandom& random);

    // One displayed frame: records the trail and integrates up to 0.05 s in
    // sub-steps of at most 1/120 s. Returns the goal on the tick that scores
    // it, once; later ticks do nothing.
    std::optional<DuelGoal> tick(MinigameTime now);

    // A pointer went down at `position` (arena pixels; a bottom-half tap is
    // already shifted by half the arena height) in `topPlayer`'s half.
    DuelTapResult tapDown(QPointF position, QSizeF arenaSize, bool topPlayer, MinigameTime now);

    QPointF puck() const { return {_puckX, _puckY}; }
    QPointF velocity() const { return {_velocityX, _velocityY}; }
    double puckSize() const { return _puckSize; }
    bool isGameOver() const { return _gameOver; }
    int hits() const { return _hits; }
    // Oldest first, at most 16 points.
    const QList<QPointF>& trail() const { return _trail; }
    MinigameTime gameStartedAt() const { return _gameStartedAt; }

    // The burst trigger: every change replays the burst at the alignment
    // (-1..1 on both axes) in the source's colour.
    int impactCount() const { return _impactCount; }
    QPointF impactAlignment() const { return _impactAlignment; }
    DuelImpactSource impactSource() const { return _impactSource; }
    QColor impactColor() const;

    // The player's taps are ignored until the stun ends.
    bool isStunned(bool topPlayer, MinigameTime now) const;
    // Rally count / 14, clamped to 0..1.
    double intensity() const;
    // "SERVE" before the first strike, then "RALLY <n>".
    QString rallyLabel() const;
    bool showsStrikeHint() const { return _hits == 0; }
    // The banner's name, with " · STUNNED" while stunned.
    static QString bannerLabel(const QString& name, bool stunned);

private:
    void bumpImpact(DuelImpactSource source, QPointF alignment);

    double _puckX = 0.5;
    double _puckY = 0.5;
    double _velocityX = 0.0;
    double _velocityY = 0.0;
    double _puckSize = kBasePuckSize;
    bool _gameOver = false;
    int _hits = 0;
    QList<QPointF> _trail;
    // None until the first strike (last hit) or miss (stun) of that player.
    std::optional<MinigameTime> _lastHitTop;
    std::optional<MinigameTime> _lastHitBottom;
    std::optional<MinigameTime> _stunnedUntilTop;
    std::optional<MinigameTime> _stunnedUntilBottom;
    MinigameTime _lastTickAt;
    MinigameTime _gameStartedAt;
    int _impactCount = 0;
    QPointF _impactAlignment{0.0, 0.0};
    DuelImpactSource _impactSource = DuelImpactSource::none;
};

} // namespace velmora
