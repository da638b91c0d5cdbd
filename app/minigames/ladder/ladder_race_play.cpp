/*
 * Runs a race as a chain of coroutines over the host's die and waits. A press or tap ends in
 * rollRound, which locks input through _rolling and detaches runRound; that coroutine throws for
 * the player, then for Fate, and passes each face to applyRoll. The rules change _race at once,
 * while the drawn markers catch up step by step afterwards. _generation ties a chain to its round
 * and _toastSerial ties a timer to its toast, so both must be checked after a wait before members
 * are touched. The host is held by reference and has to outlive this object.
 */
#include "app/minigames/ladder/ladder_race_play.h"

#include "app/minigames/ladder/ladder_race_texts.h"
#include "app/minigames/ladder/ladder_race_tile.h"
#include "app/platform/detached_task.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

#include <exception>

namespace velmora {

namespace {
constexpr const char* kTag = "LuckyLadder";
// Turn changes, for whoever drives the real program from outside.
Q_LOGGING_CATEGORY(lcLadder, "velmora.ladder", QtWarningMsg)
} // namespace

// start() already calls raceChanged and logStarted on the host, so the host must be able to take
// those calls while this object is still being constructed.
LadderRacePlay::LadderRacePlay(LadderRaceHost& host, std::int64_t seed, QObject* parent)
    : QObject(parent), _host(host), _random(seed) {
    start();
}

LadderRacePlay::~LadderRacePlay() { dispose(); }

std::int64_t LadderRacePlay::freshSeed() {
    // Dropping one bit leaves 63, so the seed is never negative after the cast.
    return static_cast<std::int64_t>(QRandomGenerator::global()->generate64() >> 1);
}

int LadderRacePlay::marker(RaceActor actor) const {
    return actor == RaceActor::player ? _playerMarker : _fateMarker;
}

bool LadderRacePlay::dieAvailable() const { return _dieReady || _host.isDieReady(); }

// Static and given a QPointer because the object may have been destroyed during a wait; the null
// test must come before any member is read.
bool LadderRacePlay::current(const QPointer<LadderRacePlay>& self, int generation) {
    return self && !self->_disposed && self->_generation == generation;
}

void LadderRacePlay::changed() {
    if (!_disposed) {
        _host.raceChanged();
    }
}

void LadderRacePlay::start() {
    if (_rolling || _disposed) {
        return;
    }
    // Makes chains holding an older generation fail their next current() check.
    ++_generation;
    // Only the race is replaced. _random keeps running, so a second race continues the random
    // sequence instead of repeating the first.
    _race = LadderRace{};
    _playerMarker = 0;
    _fateMarker = 0;
    _rolling = false;
    _finished = false;
    _burstTrigger = 0;
    _turn = RaceActor::player;
    _toastText.reset();
    _message = kStartMessage;
    _winnerName.reset();
    _prize.reset();
    _startedAt = _host.now();
    changed();
    _host.logStarted(kDecisionType, kOptionCount);
}

void LadderRacePlay::handleDieTap() {
    if (_rolling || _disposed) {
        return;
    }
    if (_finished) {
        start();
        return;
    }
    if (!dieAvailable()) {
        _message = kChargingMessage;
        changed();
        return;
    }
    rollRound(kLadderTapStrength);
}

void LadderRacePlay::rollRound(const GestureStrength& throwStrength) {
    if (_finished || _rolling || _disposed) {
        return;
    }
    if (!dieAvailable()) {
        _message = kChargingMessage;
        changed();
        return;
    }
    // The generation and _rolling are set before the coroutine is created, because a QCoro task
    // runs at once up to its first real wait. A second press during the round is then refused by
    // the _rolling test.
    const int generation = ++_generation;
    _rolling = true;
    _turn = RaceActor::player;
    _message = QStringLiteral("You roll...");
    changed();
    qCDebug(lcLadder) << "round started";
    detach(runRound(throwStrength, generation), kTag);
}

// _rolling stays true across both turns and the pause between them. It is cleared in three places
// on the way out: here after Fate's turn, in finish(), and in rollDieOrRecover() when the die
// fails. That is why the early returns below leave it alone.
QCoro::Task<void> LadderRacePlay::runRound(GestureStrength throwStrength, int generation) {
    QPointer<LadderRacePlay> self(this);
    const std::optional<int> face = co_await rollDieOrRecover(generation, throwStrength);
    if (!face || !current(self, generation)) {
        co_return;
    }
    // True means the round is over for this chain: a win, a stale generation or an extra throw
    // that failed. Momentum throws are played out inside applyRoll, so Fate's turn starts only
    // after the player's last one.
    if (co_await applyRoll(RaceActor::player, *face, generation, 0)) {
        co_return;
    }
    co_await _host.pause(kFatePauseMs);
    if (!current(self, generation) || _finished) {
        co_return;
    }
    _turn = RaceActor::fate;
    _message = QStringLiteral("Fate rolls...");
    changed();
    const std::optional<int> fateFace = co_await rollDieOrRecover(generation, kLadderTapStrength);
    if (!fateFace || !current(self, generation)) {
        co_return;
    }
    const bool stop = co_await applyRoll(RaceActor::fate, *fateFace, generation, 0);
    if (!stop && current(self, generation)) {
        _rolling = false;
        _turn = RaceActor::player;
        changed();
        qCDebug(lcLadder) << "your turn";
    }
}

// Returns the face, or nullopt when the round cannot go on. It tries at most twice, and after a
// final failure it has already unlocked input and set the message, so callers simply return.
QCoro::Task<std::optional<int>> LadderRacePlay::rollDieOrRecover(int generation,
                                                                  GestureStrength gesture) {
    QPointer<LadderRacePlay> self(this);
    _host.playDiceRoll();
    // Restarts the impact haptic budget for this throw; a retry shares it with the first attempt.
    _impactHaptics = 0;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // The error text is carried out of the handlers because the retry has to wait, and C++
        // does not allow co_await inside a catch block.
        QString failure;
        try {
            const int face = co_await _host.rollDie(gesture, _reducedMotion);
            if (!current(self, generation)) {
                co_return std::nullopt;
            }
            co_return face;
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        } catch (...) {
            failure = QStringLiteral("unknown failure");
        }
        if (!current(self, generation)) {
            co_return std::nullopt;
        }
        // No stack trace on this platform: the line carries the error alone.
        _host.debugLine(QStringLiteral("[LuckyLadder] die roll attempt %1 failed: %2\n")
                            .arg(attempt)
                            .arg(failure));
        // A second attempt makes sense only while the die itself reports ready; _dieReady is not
        // asked here. Otherwise the round stops after one failure.
        if (attempt == 1 && _host.isDieReady()) {
            co_await _host.pause(kRetryMs);
            if (!current(self, generation)) {
                co_return std::nullopt;
            }
            continue;
        }
        break;
    }
    // Only the round ends, not the race: rungs already gained stay. If Fate's throw fails, Fate
    // loses that turn, and the next rollRound gives the turn to the player again.
    _rolling = false;
    _message = _host.isDieReady() ? kStumbledMessage : kChargingMessage;
    changed();
    qCDebug(lcLadder) << "round stopped: the die did not roll";
    co_return std::nullopt;
}

// Applies one face and returns true when runRound must stop. The order is rules first, then
// message, marker walk and finally win or momentum, so position() is already at the target while
// marker() is still on its way.
QCoro::Task<bool> LadderRacePlay::applyRoll(RaceActor actor, int face, int generation,
                                            int momentumDepth) {
    QPointer<LadderRacePlay> self(this);
    showRollToast(actor, face);
    const LadderRollReport report = _race.applyRoll(actor, face, _random, momentumDepth);
    if (report.swapped) {
        co_return co_await applySwap(report, generation);
    }
    _message = report.message;
    changed();
    co_await animateRacerPath(actor, generation, report.toRung);
    if (!current(self, generation)) {
        co_return true;
    }
    if (report.won) {
        finish(actor);
        co_return true;
    }
    if (!report.rollAgain) {
        co_return false;
    }
    // Shown after the walk, so the tile's own message stays readable while the marker moves.
    _message = LadderRace::momentumMessage(actor, report.message);
    changed();
    co_await _host.pause(kMomentumPauseMs);
    if (!current(self, generation) || _finished) {
        co_return true;
    }
    const std::optional<int> again = co_await rollDieOrRecover(generation, kLadderTapStrength);
    if (!again || !current(self, generation)) {
        co_return true;
    }
    // Recursion handles chains of extra throws. The depth starts at 0 for a normal throw and grows
    // by one per extra throw, and the rules receive it with each face.
    co_return co_await applyRoll(actor, *again, generation, momentumDepth + 1);
}

// Takes the report by value so that the coroutine frame owns a copy that survives the pause.
QCoro::Task<bool> LadderRacePlay::applySwap(LadderRollReport report, int generation) {
    QPointer<LadderRacePlay> self(this);
    // Both markers glide to their new rungs at once; there is no step walk.
    _playerMarker = _race.racer(RaceActor::player).position;
    _fateMarker = _race.racer(RaceActor::fate).position;
    _message = report.message;
    changed();
    co_await _host.pause(kSwapPauseMs);
    if (!current(self, generation)) {
        co_return true;
    }
    // A swap can also carry a win; it is finished only after the pause, when the glide has had its
    // time.
    if (!report.won) {
        co_return false;
    }
    finish(report.actor);
    co_return true;
}

QCoro::Task<void> LadderRacePlay::animateRacerPath(RaceActor actor, int generation, int to) {
    QPointer<LadderRacePlay> self(this);
    // Waits before each step, so going from rung 3 to 5 takes two waits, 184 ms in all. A target
    // below the marker walks down the same way. On a stale chain it returns early with no signal,
    // so the caller has to check current() itself.
    while (marker(actor) != to) {
        co_await _host.pause(kStepMs);
        if (!current(self, generation)) {
            co_return;
        }
        int& drawn = actor == RaceActor::player ? _playerMarker : _fateMarker;
        drawn += drawn < to ? 1 : -1;
        changed();
    }
}

void LadderRacePlay::showRollToast(RaceActor actor, int face) {
    // The serial lets an old timer recognise a newer toast. With toasts at 0 and 1000 ms, the
    // first timer wakes at 1600, sees serial 2 instead of 1 and leaves; the second clears the text
    // at 2600.
    const int serial = ++_toastSerial;
    _toastActor = actor;
    _toastText = raceActorName(actor) + QStringLiteral(" rolled ") + QString::number(face);
    changed();
    detach(clearToastLater(serial), kTag);
}

QCoro::Task<void> LadderRacePlay::clearToastLater(int serial) {
    QPointer<LadderRacePlay> self(this);
    co_await _host.pause(kToastMs);
    // A newer toast replaced this one's timer.
    if (!self || self->_disposed || self->_toastSerial != serial) {
        co_return;
    }
    _toastText.reset();
    changed();
}

// Sets the complete end state before changed(), so the views never rebuild from a half-finished
// race. Sound, logging and history follow. The start time is copied first because the member is
// reset here but still needed for the elapsed time.
void LadderRacePlay::finish(RaceActor actor) {
    const std::optional<MinigameTime> startedAt = _startedAt;
    // Draws from the same generator that the rules are given, so an added or removed draw during
    // the race also changes the prize.
    const QString prize = drawRacePrize(_random);
    const QString name = raceActorName(actor);
    const bool player = actor == RaceActor::player;
    _startedAt.reset();
    _finished = true;
    _rolling = false;
    _winnerName = name;
    _prize = prize;
    ++_burstTrigger;
    qCDebug(lcLadder) << "race finished";
    _message = player ? QStringLiteral("You reached the top: %1.").arg(prize)
                      : QStringLiteral("Fate reached the top and claimed: %1.").arg(prize);
    changed();
    if (player) {
        _host.playConfetti();
        _host.playWinSound();
    } else {
        _host.playDuelHit();
    }
    _host.logCompleted(kDecisionType, kOptionCount,
                       startedAt ? wholeMillisecondsBetween(*startedAt, _host.now()) : 0);
    _host.addHistory(
        kDecisionType, player ? prize : QStringLiteral("Fate claimed ") + prize,
        {QStringLiteral("You %1").arg(position(RaceActor::player)),
         QStringLiteral("Fate %1").arg(position(RaceActor::fate)),
         QStringLiteral("Your rolls %1").arg(_race.rolls(RaceActor::player)),
         QStringLiteral("Fate rolls %1").arg(_race.rolls(RaceActor::fate))});
}

void LadderRacePlay::setDieReady(bool ready) {
    if (_dieReady == ready) {
        return;
    }
    _dieReady = ready;
    changed();
    qCDebug(lcLadder) << (ready ? "die ready" : "die not ready");
}

std::chrono::microseconds LadderRacePlay::pressTime() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(
        _host.now().time_since_epoch());
}

void LadderRacePlay::pointerDown(int pointerId, QPointF position, bool primaryButton) {
    if (_disposed) {
        return;
    }
    // After the finish a press is accepted even without a ready die, since it only starts a new
    // race.
    const bool taken = !_rolling && primaryButton && (_finished || dieAvailable());
    if (!taken) {
        if (!_finished && !_dieReady && !_host.isDieReady()) {
            _message = kChargingMessage;
            changed();
        }
        return;
    }
    // The tracked pickup is dropped on the host before the press is cleared, so the die is not
    // left held.
    if (_press.isTracking()) {
        // A second press cancels the first and rolls nothing.
        _host.cancelPickup();
        clearPress();
        changed();
        return;
    }
    _press.begin(pointerId, position, pressTime(), !_finished);
    if (!_finished) {
        _host.beginPickup(LadderDiePress::normalized(position, _panel));
        _host.haptic(LadderHaptic::selectionClick);
    }
    changed();
}

void LadderRacePlay::pointerMove(int pointerId, QPointF position) {
    if (!_press.isTracking(pointerId) || _finished || !_press.start()) {
        return;
    }
    _press.move(position, pressTime(), _panel);
    _host.movePickup(LadderDiePress::normalized(position, _panel));
    changed();
}

void LadderRacePlay::pointerUp(int pointerId, QPointF position) {
    if (!_press.isTracking(pointerId)) {
        return;
    }
    // Start, moved and the toss below are read before clearPress() resets the press they come
    // from.
    const std::optional<QPointF> start = _press.start();
    const bool moved = _press.moved();
    if (_finished) {
        clearPress();
        handleDieTap();
        return;
    }
    _press.finish(position, pressTime());
    const LadderToss toss = _press.toss(position, _panel);
    _host.releasePickupForRoll();
    clearPress();
    // The die may have become unavailable while it was held, so this is tested again; the pickup
    // has been released by then.
    if (_rolling || !dieAvailable() || !start) {
        return;
    }
    rollRound(moved ? LadderDiePress::strengthOf(toss) : kLadderTapStrength);
}

void LadderRacePlay::pointerCancel(int pointerId) {
    if (!_press.isTracking(pointerId)) {
        return;
    }
    _host.cancelPickup();
    clearPress();
}

void LadderRacePlay::clearPress() {
    if (_press.clear()) {
        changed();
    }
}

// Thins out the stream of die impacts to at most 4 pulses a throw, at least 120 ms apart. After a
// pulse at 0 ms, an impact at 50 is dropped without using up the budget, and one at 130 is felt.
void LadderRacePlay::onDieImpact(const DiceImpactEvent& event) {
    if (_reducedMotion || _disposed || _impactHaptics >= kMaxImpactHaptics) {
        return;
    }
    const MinigameTime now = _host.now();
    if (wholeMillisecondsBetween(_lastImpactHaptic, now) < kImpactGapMs) {
        return;
    }
    _lastImpactHaptic = now;
    ++_impactHaptics;
    _host.haptic(event.speed >= kMediumImpactSpeed ? LadderHaptic::mediumImpact
                                                   : LadderHaptic::lightImpact);
}

// Can be called more than once; the destructor calls it again after an explicit close. Without an
// earlier call the destructor may still log through the host, which must be alive then. Raising
// the toast serial also retires a pending toast timer.
void LadderRacePlay::dispose() {
    if (_disposed) {
        return;
    }
    if (!_finished && _startedAt) {
        _host.logAbandoned(QStringLiteral("race"), kDecisionType, kOptionCount);
    }
    _disposed = true;
    ++_toastSerial;
}

} // namespace velmora
