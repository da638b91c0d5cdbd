/*
 * Simulates the puck and judges the taps of two players on a clock handed in by the caller. Frame
 * ticks move the puck by its velocity, bounce it off the rails and report a goal; taps replace
 * that velocity, or stun the player who misses. The strike count drives speed, puck size and
 * intensity. Once a goal is scored, further ticks and taps change nothing.
 */
#include "app/minigames/duel/duel_game.h"

#include "app/minigames/minigame_colors.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Microseconds keep the fraction of a millisecond that a frame step would otherwise lose.
double secondsOf(MinigameClock::duration span) {
    return static_cast<double>(
               std::chrono::duration_cast<std::chrono::microseconds>(span).count()) /
           1'000'000.0;
}

// Whole milliseconds, as the ramp and the reported duration count them.
double wholeMillisecondSeconds(MinigameTime from, MinigameTime to) {
    return static_cast<double>(wholeMillisecondsBetween(from, to)) / 1000.0;
}

} // namespace

DuelGame::DuelGame(MinigameTime now, double serveDraw, bool serveTowardsTop)
    : _lastTickAt(now), _gameStartedAt(now) {
    // A draw of 0 tilts the serve by -0.3 radians, giving about -0.103 sideways and 0.334 along
    // the height; 0.5 serves straight.
    const double angle = (serveDraw - 0.5) * kServeAngleSpread;
    const double sign = serveTowardsTop ? -1.0 : 1.0;
    _velocityX = std::sin(angle) * kServeSpeed;
    _velocityY = sign * std::abs(std::cos(angle)) * kServeSpeed;
}

DuelGame DuelGame::serve(MinigameTime now, SeededRandom& random) {
    // Separate statements fix the order of the draws. As arguments of one call they could be
    // evaluated in either order, and a seed would not give a repeatable serve.
    const double draw = random.nextDouble();
    const bool towardsTop = random.nextBool();
    return DuelGame(now, draw, towardsTop);
}

std::optional<DuelGoal> DuelGame::tick(MinigameTime now) {
    if (_gameOver) {
        return std::nullopt;
    }
    // A clock that steps back counts as no time, and a long stall moves the puck by 0.05 s at
    // most, so it cannot leap across the arena.
    double remaining = std::clamp(secondsOf(now - _lastTickAt), 0.0, kLongestFrameStep);
    _lastTickAt = now;
    // Reaches 1.5 after 10 s. It scales the movement, not the stored velocity, so it does not
    // compound from frame to frame. Time cut from a long frame still counts here.
    const double ramp = 1.0 + kRampPerSecond * wholeMillisecondSeconds(_gameStartedAt, now);

    // Recorded before the move, so the newest trail point is where the puck stood at the previous
    // frame.
    _trail.append(QPointF(_puckX, _puckY));
    if (_trail.size() > kTrailLength) {
        _trail.removeFirst();
    }

    while (remaining > 0.0 && !_gameOver) {
        // A 16 ms frame takes one full step of about 8.3 ms and a rest of about 7.7 ms.
        const double h = std::min(remaining, kSubStep);
        _puckX += _velocityX * h * ramp;
        _puckY += _velocityY * h * ramp;
        // Rails before goal lines within one sub-step.
        if (_puckX < kRailInset) {
            _puckX = kRailInset;
            // Setting the sign, not flipping it, always sends the puck inwards, whatever its
            // direction was.
            _velocityX = std::abs(_velocityX);
            // The height is mapped from 0..1 to -1..1, so a bounce at 0.25 bursts at -0.5.
            bumpImpact(DuelImpactSource::leftRail, QPointF(-0.9, 2.0 * _puckY - 1.0));
        } else if (_puckX > 1.0 - kRailInset) {
            _puckX = 1.0 - kRailInset;
            _velocityX = -std::abs(_velocityX);
            bumpImpact(DuelImpactSource::rightRail, QPointF(0.9, 2.0 * _puckY - 1.0));
        }
        if (_puckY < kTopGoalLine || _puckY > kBottomGoalLine) {
            _gameOver = true;
            return DuelGoal{_puckY > kBottomGoalLine, _hits,
                            wholeMillisecondSeconds(_gameStartedAt, now)};
        }
        remaining -= h;
    }
    return std::nullopt;
}

// Checks run from game state to player state to reach, and an ignored tap changes nothing. The
// negated comparisons also refuse a NaN extent.
DuelTapResult DuelGame::tapDown(QPointF position, QSizeF arenaSize, bool topPlayer,
                                MinigameTime now) {
    // An arena without extent (or a non-finite tap) would turn the puck's
    // velocity into NaN and the game could never end.
    if (_gameOver || !(arenaSize.width() > 0.0) || !(arenaSize.height() > 0.0) ||
        !std::isfinite(position.x()) || !std::isfinite(position.y())) {
        return DuelTapResult::ignored;
    }
    // These are references, so the writes further down land in the fields of the player who
    // tapped.
    auto& lastHit = topPlayer ? _lastHitTop : _lastHitBottom;
    auto& stunnedUntil = topPlayer ? _stunnedUntilTop : _stunnedUntilBottom;
    // The guard counts from the player's last strike: after one at 1000 ms, taps are ignored up to
    // 1399 ms and count again at 1400.
    if (lastHit && now - *lastHit < std::chrono::milliseconds(kRestrikeGuardMs)) {
        return DuelTapResult::ignored;
    }
    if (stunnedUntil && now < *stunnedUntil) {
        return DuelTapResult::ignored;
    }
    const double tapX = position.x() / arenaSize.width();
    const double tapY = position.y() / arenaSize.height();
    // Reach depends on where the puck is, not the tap. Between 0.45 and 0.55 both players can
    // strike.
    if ((topPlayer && _puckY > kTopReach) || (!topPlayer && _puckY < kBottomReach)) {
        return DuelTapResult::ignored;
    }
    const QPointF alignment(2.0 * tapX - 1.0, 2.0 * tapY - 1.0);
    const double dx = _puckX - tapX;
    const double dy = _puckY - tapY;
    const double e = std::hypot(dx, dy);
    // Only a tap that got past the earlier checks can stun, so tapping while the puck is out of
    // reach costs nothing.
    if (e > kStrikeRadius) {
        stunnedUntil = now + std::chrono::milliseconds(kStunMs);
        bumpImpact(DuelImpactSource::miss, alignment);
        return DuelTapResult::miss;
    }

    const double towardsOpponent = topPlayer ? 1.0 : -1.0;
    double directionX = 0.0;
    double directionY = towardsOpponent;
    // The puck flies away from the finger: a tap at (0.5, 0.2) with the puck at (0.5, 0.3) sends
    // it straight down. Closer than 0.01 the division would be unstable or by zero, so the
    // straight default stays.
    if (e >= kDeadCentre) {
        directionX = dx / e;
        directionY = dy / e;
    }
    // Counted before the speed is worked out, so the first strike gives 0.35 x 1.08 = 0.378. The
    // cap of 1.7 takes over at the 21st.
    _hits += 1;
    const double speed =
        std::clamp(kServeSpeed * std::pow(kStrikeSpeedGrowth, _hits), kServeSpeed, kMaxStrikeSpeed);
    _velocityX = directionX * speed;
    _velocityY = directionY * speed;
    // A sideways strike still has to leave the striker's half.
    if (std::abs(_velocityY) < speed / 2.0) {
        // The sideways part is kept, so a fully sideways strike at speed 1 leaves with (±1, 0.5)
        // and is slightly faster than 1.
        _velocityY = towardsOpponent * speed / 2.0;
    }
    _puckSize = std::clamp(kBasePuckSize + _hits, kBasePuckSize, kMaxPuckSize);
    lastHit = now;
    bumpImpact(topPlayer ? DuelImpactSource::topStrike : DuelImpactSource::bottomStrike, alignment);
    return DuelTapResult::strike;
}

void DuelGame::bumpImpact(DuelImpactSource source, QPointF alignment) {
    // The counter changes even when source and place repeat, so two equal impacts in a row can
    // still be told apart.
    _impactCount += 1;
    _impactSource = source;
    _impactAlignment = alignment;
}

QColor DuelGame::impactColor() const {
    switch (_impactSource) {
    case DuelImpactSource::none:
        return QColor(minigame_colors::white);
    case DuelImpactSource::leftRail:
        return QColor(minigame_colors::cyanAccent);
    case DuelImpactSource::rightRail:
        return QColor(minigame_colors::pinkAccent);
    case DuelImpactSource::miss:
        return QColor(minigame_colors::amberAccent);
    case DuelImpactSource::topStrike:
        return QColor(minigame_colors::lightBlueAccent);
    case DuelImpactSource::bottomStrike:
        return QColor(minigame_colors::redAccent);
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return QColor(minigame_colors::white);
}

bool DuelGame::isStunned(bool topPlayer, MinigameTime now) const {
    const auto& until = topPlayer ? _stunnedUntilTop : _stunnedUntilBottom;
    // Uses the same strict comparison as tapDown, so the stun shown ends at the moment taps count
    // again.
    return until && now < *until;
}

double DuelGame::intensity() const {
    return std::clamp(static_cast<double>(_hits) / kRallyForFullIntensity, 0.0, 1.0);
}

QString DuelGame::rallyLabel() const {
    if (_hits == 0) {
        return QStringLiteral("SERVE");
    }
    return QStringLiteral("RALLY ") + QString::number(_hits);
}

QString DuelGame::bannerLabel(const QString& name, bool stunned) {
    return stunned ? name + QStringLiteral(" \u00B7 STUNNED") : name;
}

} // namespace velmora
