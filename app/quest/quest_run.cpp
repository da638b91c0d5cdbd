/*
 * Runs the quest screen's state from hero choice through room turns to the result. rollRoom
 * gathers the hero's and the enemy's rolls across several suspensions, _resolveRoom passes them to
 * QuestRules and commits the new stats, and _finish records the end of a run. The host supplies
 * dice, sounds, the clock and timers. Because a roll may resume after a restart, a close or the
 * object's destruction, it checks _alive, _closed and _runSerial after its waits. One battle timer
 * serves two purposes, and _battleTask tells onBattleTimer which one applies.
 */
#include "app/quest/quest_run.h"

#include "app/platform/detached_task.h"
#include "app/quest/quest_rules.h"

#include <algorithm>

namespace velmora {

namespace {

// Callers put the newest lines first, so the cut drops the oldest. The size check matters because
// resize would pad a shorter list with empty strings.
QStringList firstLines(QStringList lines, int count) {
    if (lines.size() > count) {
        lines.resize(count);
    }
    return lines;
}

QString dieLabel(const QuestApproach& approach) {
    return approach.dieName().toUpper();
}

} // namespace

QuestRun::QuestRun(QuestRunHost& host, AnalyticsService& analytics, HistoryService& history,
                   std::int64_t seed)
    : _host(host), _analytics(analytics), _history(history), _random(seed) {}

void QuestRun::selectHero(const QuestHero& hero) {
    if (_closed) {
        return;
    }
    _hero = hero;
    _changed();
    detach(_analytics.logCosmeticSelected(hero.id, hero.name, QStringLiteral("quest_hero"),
                                          QStringLiteral("quest_setup")),
           "[QuestRoll]");
}

bool QuestRun::selectApproach(const QuestApproach& approach) {
    // _resolveRoom reads _approach again after the rolls are in, so changing it mid-roll would
    // pair the new approach with a die rolled for the old one.
    if (_rolling || _closed) {
        return false;
    }
    _approach = approach;
    _stageSides = sides(approach.die);
    _status = QStringLiteral("%1 uses %2. Tap the die.").arg(approach.label, dieLabel(approach));
    _changed();
    _host.showDice(QuestRules::specForSides(_stageSides));
    return true;
}

void QuestRun::start() {
    if (_closed) {
        return;
    }
    _host.cancelBattleTimer();
    _battleTask = BattleTimerTask::none;
    // A roll still suspended from an earlier run compares its saved serial with this one and gives
    // up, so it cannot touch the new run.
    ++_runSerial;
    _phase = QuestPhase::running;
    _roomIndex = 0;
    _stats = QuestStats::forStart(_hero);
    _turn = 1;
    _rolls = {};
    _log = {QStringLiteral("%1 enters the first room.").arg(_hero.name)};
    _rolling = false;
    _stageSides = sides(_approach.die);
    _status = QStringLiteral("Tap the die to face the %1.").arg(questRoomAt(0).enemy);
    _battleMoment = QuestBattleMoment::idle;
    _momentSerial = 0;
    _won = false;
    _title.clear();
    _startedAt = _host.now();
    _changed();
    detach(_analytics.logDecisionStarted(kDecisionType, kOptionCount), "[QuestRoll]");
}

void QuestRun::reset() {
    if (_closed) {
        return;
    }
    _host.cancelBattleTimer();
    _battleTask = BattleTimerTask::none;
    ++_runSerial;
    _phase = QuestPhase::setup;
    _rolls = {};
    _log.clear();
    _rolling = false;
    _stageSides = sides(_approach.die);
    _status = QStringLiteral("Pick an approach, then roll the room.");
    _setBattleMoment(QuestBattleMoment::idle);
    // Of the stats, just guard and the enemy's HP are reset here; the others keep their values
    // until start() replaces them.
    _stats.guard = 0;
    _stats.enemyHp = questRoomAt(0).enemyHp;
    _turn = 1;
    _startedAt.reset();
    _changed();
}

void QuestRun::setDiceReady(bool ready) {
    if (_closed) {
        return;
    }
    _diceReady = ready;
    _changed();
}

bool QuestRun::_turnIsCurrent(int runSerial) const {
    return !_closed && _phase == QuestPhase::running && _runSerial == runSerial;
}

QCoro::Task<void> QuestRun::rollRoom() {
    if (_closed || _phase != QuestPhase::running || _rolling || !_diceReady) {
        co_return;
    }
    // The object may be destroyed while this coroutine is suspended. The frame keeps its own weak
    // pointer and copies, and tests alive first because the later conditions read members.
    const std::weak_ptr<int> alive = _alive;
    const int runSerial = _runSerial;
    const QuestRoom room = this->room();
    const QuestApproach approach = _approach;
    const int playerSides = sides(approach.die);

    // Set before the first suspension, so a second tap returns at the guard above.
    _rolling = true;
    _stageSides = playerSides;
    _rolls = {};
    _status = QStringLiteral("%1 rolls %2.").arg(_hero.name, dieLabel(approach));
    _setBattleMoment(approach.kind == QuestApproachKind::wonder ? QuestBattleMoment::heroSpell
                                                                : QuestBattleMoment::heroAttack);
    _changed();
    _host.playDiceRoll();

    const std::optional<int> playerRoll = co_await _rollDieOrFallback(playerSides);
    // After a restart or reset, _rolling was already cleared and may now belong to a newer roll,
    // so it is left alone.
    if (alive.expired() || !playerRoll || !_turnIsCurrent(runSerial)) {
        co_return;
    }
    _showRollToast(QStringLiteral("You rolled %1").arg(*playerRoll), true);
    _rolls = {};
    _rolls.setDie(approach.die, *playerRoll);
    _stageSides = room.enemyDie;
    _status = QStringLiteral("%1 counters with d%2.").arg(room.enemy).arg(room.enemyDie);
    _setBattleMoment(QuestBattleMoment::villainAttack);
    _changed();

    co_await _host.pause(kEnemyPauseMs);
    if (alive.expired() || !_turnIsCurrent(runSerial)) {
        co_return;
    }
    _host.playDiceRoll();
    const std::optional<int> threat = co_await _rollDieOrFallback(room.enemyDie);
    if (alive.expired() || !threat || !_turnIsCurrent(runSerial)) {
        co_return;
    }
    _showRollToast(QStringLiteral("%1 rolled %2").arg(room.enemy).arg(*threat), false);

    QuestRolls rolls;
    // The three dice that the approach does not use are drawn for the readout. A clash keeps its
    // d8 roll and gets new d6, d12 and d20 values.
    for (DieKind kind : allDieKinds) {
        rolls.setDie(kind, kind == approach.die ? *playerRoll : _rollSides(sides(kind)));
    }
    rolls.threat = *threat;
    _rolls = rolls;
    _status = QStringLiteral("%1 rolled %2.").arg(room.enemy).arg(*threat);
    _changed();
    _resolveRoom(rolls);
}

// Returns a face from 1 to `sides`, or nullopt when the quest is gone or closed and the caller
// must stop. A host failure is not passed on: a local roll replaces it, so the turn can still
// finish.
QCoro::Task<std::optional<int>> QuestRun::_rollDieOrFallback(int sides) {
    const std::weak_ptr<int> alive = _alive;
    std::optional<int> face;
    try {
        const DiceRollOutcome outcome = co_await _host.rollDice(QuestRules::specForSides(sides));
        face = outcome.total();
    } catch (...) {
        face.reset();
    }
    if (alive.expired() || _closed) {
        co_return std::nullopt;
    }
    // A face the die cannot show would poison the rules; treat it as a failed roll.
    if (!face || *face < 1 || *face > sides) {
        face = _rollSides(sides);
    }
    co_return face;
}

int QuestRun::_rollSides(int sides) {
    // The floor of 1 keeps zero out of the draw and stops a negative count from becoming a huge
    // unsigned bound.
    return 1 + static_cast<int>(_random.nextInt(static_cast<std::uint64_t>(std::max(sides, 1))));
}

void QuestRun::_resolveRoom(const QuestRolls& rolls) {
    // Saved because the branches below advance _turn and _roomIndex while the messages still speak
    // of the finished turn and its enemy.
    const int turnNumber = _turn;
    const QuestRoom oldRoom = room();
    const QuestTurnResult result =
        QuestRules::resolveTurn(_hero, _approach, _roomIndex, _stats, rolls);
    if (result.enemyHit) {
        _fireImpactBurst(kImpactDeepOrange);
    }

    switch (result.outcome) {
    case QuestTurnOutcome::defeat:
    case QuestTurnOutcome::victory: {
        const bool won = result.outcome == QuestTurnOutcome::victory;
        _stats = result.stats;
        _rolling = false;
        _status = won ? QStringLiteral("The Crown Door opens.")
                      : QStringLiteral("%1 forced a retreat.").arg(oldRoom.enemy);
        _setBattleMoment(won ? QuestBattleMoment::heroVictory : QuestBattleMoment::heroDefeat);
        _log = firstLines(result.lines + _log, kLogLinesAtEnd);
        _changed();
        _finish(won);
        return;
    }
    case QuestTurnOutcome::roomCleared: {
        _stats = result.stats;
        // This cannot step past the last room, since clearing that one yields victory instead.
        _roomIndex += 1;
        const QuestRoom& next = room();
        const int roomNumber = _roomIndex + 1;
        // The result carries the beaten enemy's 0 HP, so the next enemy's full HP has to be filled
        // in.
        _stats.enemyHp = next.enemyHp;
        _turn = 1;
        _rolling = false;
        _stageSides = sides(_approach.die);
        _setBattleMoment(QuestBattleMoment::villainDefeat, kRoomClearedSettleMs);
        _status = QStringLiteral("Room %1: %2.").arg(roomNumber).arg(next.enemy);
        QStringList lines = result.lines;
        lines.append(QStringLiteral("%1 defeated.").arg(oldRoom.enemy));
        lines.append(QStringLiteral("Room %1 opens.").arg(roomNumber));
        _log = firstLines(lines + _log, kLogLinesDuringRun);
        _changed();
        _host.playWinSound();
        _fireImpactBurst(kImpactAmber);
        return;
    }
    case QuestTurnOutcome::exchange: {
        QList<QuestBattleMoment> moments{QuestBattleMoment::villainHit};
        if (result.enemyHit) {
            moments.append(QuestBattleMoment::heroHit);
        }
        _stats = result.stats;
        _turn += 1;
        _rolling = false;
        _stageSides = sides(_approach.die);
        // With a second moment waiting, no settle time is given: the sequence started below brings
        // the stage back to idle.
        _setBattleMoment(moments.front(),
                         moments.size() == 1 ? std::optional<int>(kExchangeSettleMs) : std::nullopt);
        _status = QStringLiteral("%1: %2/%3 HP. Pick the next die.")
                      .arg(oldRoom.enemy)
                      .arg(_stats.enemyHp)
                      .arg(oldRoom.enemyHp);
        QStringList lines{QStringLiteral("Turn %1: %2 rolled %3 vs threat %4.")
                              .arg(turnNumber)
                              .arg(_approach.label)
                              .arg(result.playerRoll)
                              .arg(result.threatRoll)};
        lines.append(result.lines);
        _log = firstLines(lines + _log, kLogLinesDuringRun);
        _changed();
        _host.playDuelHit();
        _fireImpactBurst(kImpactTeal);
        if (moments.size() > 1) {
            // Must follow _setBattleMoment, which cancels the battle timer and clears its task.
            _scheduleBattleSequence(moments.mid(1));
        }
        return;
    }
    }
}

void QuestRun::_finish(bool won) {
    _title = QuestRules::resultTitle(won, _stats.renown);
    const std::optional<QDateTime> startedAt = _startedAt;
    _startedAt.reset();
    _phase = QuestPhase::complete;
    _won = won;
    _rolling = false;
    _changed();
    if (won) {
        _host.playConfetti();
        _host.playWinSound();
    } else {
        _host.playDuelHit();
    }
    // A clock that stepped back must not report a negative duration.
    const qint64 elapsedMs = startedAt ? std::max<qint64>(startedAt->msecsTo(_host.now()), 0) : 0;
    detach(_analytics.logDecisionCompleted(kDecisionType, kOptionCount, elapsedMs), "[QuestRoll]");
    detach(_history.addEntry(kDecisionType,
                             QStringLiteral("%1 - %2 renown").arg(_title).arg(_stats.renown),
                             QStringList{_hero.name, QStringLiteral("HP %1").arg(_stats.hp),
                                         QStringLiteral("Supplies %1").arg(_stats.supplies),
                                         QStringLiteral("Spark %1").arg(_stats.spark),
                                         QStringLiteral("Clues %1").arg(_stats.clues)}),
           "[QuestRoll]");
}

void QuestRun::close() {
    if (_closed) {
        return;
    }
    // A run that reached its result has left the running phase, so it is not logged as abandoned.
    // Setting _closed below makes a second close() return early, so this is logged at most once.
    if (_phase == QuestPhase::running && _startedAt) {
        detach(_analytics.logDecisionAbandoned(QStringLiteral("room_%1").arg(_roomIndex + 1),
                                               kDecisionType, kOptionCount),
               "[QuestRoll]");
    }
    _closed = true;
    _host.cancelToastTimer();
    _host.cancelBattleTimer();
    _battleTask = BattleTimerTask::none;
}

void QuestRun::_showMoment(QuestBattleMoment moment) {
    _battleMoment = moment;
    // Counts up even when the moment repeats, so two attacks in a row can be told apart.
    _momentSerial += 1;
}

void QuestRun::_setBattleMoment(QuestBattleMoment moment, std::optional<int> settleAfter) {
    _host.cancelBattleTimer();
    _battleTask = BattleTimerTask::none;
    _showMoment(moment);
    if (settleAfter && moment != QuestBattleMoment::idle) {
        _battleTask = BattleTimerTask::settle;
        _host.startBattleTimer(*settleAfter);
    }
}

// When the enemy also hits, the list holds just heroHit: villainHit is on stage already, heroHit
// follows after kSequenceStepMs, and idle comes kSequenceEndMs later.
void QuestRun::_scheduleBattleSequence(QList<QuestBattleMoment> moments) {
    _host.cancelBattleTimer();
    _sequence = std::move(moments);
    _sequenceIndex = 0;
    if (_sequence.isEmpty()) {
        _battleTask = BattleTimerTask::settle;
        _host.startBattleTimer(kSequenceEndMs);
        return;
    }
    _battleTask = BattleTimerTask::sequence;
    _host.startBattleTimer(kSequenceStepMs);
}

void QuestRun::onBattleTimer() {
    // Taken and cleared first, so a timer call with no task pending does nothing, and a new task
    // exists only if one is set below.
    const BattleTimerTask task = _battleTask;
    _battleTask = BattleTimerTask::none;
    if (_closed || _phase != QuestPhase::running || task == BattleTimerTask::none) {
        return;
    }
    if (task == BattleTimerTask::settle || _sequenceIndex >= _sequence.size()) {
        _showMoment(QuestBattleMoment::idle);
        _changed();
        return;
    }
    _showMoment(_sequence[_sequenceIndex]);
    _sequenceIndex += 1;
    _battleTask = BattleTimerTask::sequence;
    // After the last moment one more timer is started; it finds the index at the end of the list
    // and shows idle.
    _host.startBattleTimer(_sequenceIndex < _sequence.size() ? kSequenceStepMs : kSequenceEndMs);
    _changed();
}

void QuestRun::_showRollToast(const QString& text, bool fromHero) {
    // Otherwise the previous toast's timer could clear the new text early. The caller publishes
    // the change itself.
    _host.cancelToastTimer();
    _toastText = text;
    _toastFromHero = fromHero;
    _host.startToastTimer(kToastMs);
}

void QuestRun::onToastTimer() {
    if (_closed) {
        return;
    }
    _toastText.reset();
    _changed();
}

void QuestRun::_fireImpactBurst(quint32 color) {
    if (_closed) {
        return;
    }
    _impactTrigger += 1;
    _impactColor = color;
}

} // namespace velmora
