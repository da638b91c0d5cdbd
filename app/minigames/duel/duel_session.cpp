/*
 * Keeps the phase, names and result of a duel, and builds the texts shown from them. The phases
 * run setup, game, winner and back to setup through startDuel, gameOver and playAgain. It reads no
 * clock itself: callers pass the time in.
 */
#include "app/minigames/duel/duel_session.h"

namespace velmora {

namespace {

QString oneDecimal(double value) { return QString::number(value, 'f', 1); }

} // namespace

QString DuelSession::startDuel(const QString& optionA, const QString& optionB, MinigameTime now) {
    const QString a = optionA.trimmed();
    const QString b = optionB.trimmed();
    // Checked before any member is written, so a refused start keeps the earlier names and phase.
    // A name of spaces only trims to empty and is refused.
    if (a.isEmpty() || b.isEmpty()) {
        return kMissingNameMessage;
    }
    _a = a;
    _b = b;
    _startedAt = now;
    _phase = DuelPhase::game;
    return {};
}

std::int64_t DuelSession::gameOver(bool topWon, int hits, double durationSeconds, MinigameTime now) {
    // A goal outside a running game must not overwrite the stored result.
    if (_phase != DuelPhase::game) {
        return 0;
    }
    // Measured before the start time is cleared on the next line.
    const std::int64_t elapsed = _startedAt ? wholeMillisecondsBetween(*_startedAt, now) : 0;
    _startedAt.reset();
    _winner = topWon ? _a : _b;
    _hits = hits;
    _duration = durationSeconds;
    _phase = DuelPhase::winner;
    return elapsed;
}

void DuelSession::playAgain() {
    // Names, hits and duration stay; the next duel overwrites them.
    _phase = DuelPhase::setup;
    _winner.reset();
}

std::optional<QString> DuelSession::abandonedStage() const {
    if (_phase != DuelPhase::game || !_startedAt) {
        return std::nullopt;
    }
    return kAbandonStage;
}

QString DuelSession::matchupLine() const { return _a + QStringLiteral("  VS  ") + _b; }

QString DuelSession::hitsLabel() const { return QString::number(_hits) + QStringLiteral(" HITS"); }

QString DuelSession::durationLabel() const { return oneDecimal(_duration) + QStringLiteral(" SEC"); }

QString DuelSession::shareResult() const {
    return QStringLiteral("\U0001F3C6 ") + _winner.value_or(QString()) + QStringLiteral(" wins!");
}

QString DuelSession::shareDetail() const { return _a + QStringLiteral(" vs ") + _b; }

QString DuelSession::shareStat() const {
    return QString::number(_hits) + QStringLiteral(" hits \u00B7 ") + oneDecimal(_duration) +
           QStringLiteral("s");
}

} // namespace velmora
