/*
 * Keeps a pair-matching game as plain state, with no timer of its own. tapCard turns up cards and,
 * on the second, tells the caller how long to show the pair. The caller waits and then calls
 * settlePair with the same deal number, which closes the cards or marks them matched and ends the
 * game on the last pair. Until then further taps are refused.
 */
#include "app/minigames/match_cache/match_cache_board.h"

namespace velmora {

void MatchCacheBoard::start(MinigameTime now) {
    QList<MatchToken> deck;
    for (int copy = 0; copy < 2; ++copy) {
        for (const MatchToken& token : matchTokens()) {
            deck.append(token);
        }
    }
    shuffleInPlace(deck, _random);
    _deck = deck;
    _matched.clear();
    _faceUp.clear();
    _moves = 0;
    _complete = false;
    _startedAt = now;
    // A new number makes a settle still waiting from the previous deal miss its check.
    _deal += 1;
}

MatchCacheTap MatchCacheBoard::tapCard(int position) {
    // Two open cards block every tap until settlePair clears them. Refused taps return the default
    // result and do not count as moves.
    if (_complete || position < 0 || position >= _deck.size() || _matched.contains(position) ||
        _faceUp.contains(position) || _faceUp.size() >= 2) {
        return {};
    }
    _faceUp.append(position);
    if (_faceUp.size() < 2) {
        return {MatchCacheTap::Kind::firstCard, false, 0, _deal};
    }
    // A move is a pair turned up, so four accepted taps make two moves.
    _moves += 1;
    const bool isMatch = _deck.at(_faceUp.at(0)).id == _deck.at(_faceUp.at(1)).id;
    return {MatchCacheTap::Kind::pairShown, isMatch, isMatch ? kMatchDelayMs : kMissDelayMs, _deal};
}

std::optional<MatchCacheSettle> MatchCacheBoard::settlePair(std::uint64_t deal, MinigameTime now) {
    // Rejects a settle from an earlier deal and a repeated one, which finds no open pair.
    if (deal != _deal || _faceUp.size() != 2) {
        return std::nullopt;
    }
    const int p = _faceUp.at(0);
    const int q = _faceUp.at(1);
    // Cleared for a hit and a miss alike, so the positions are copied first.
    _faceUp.clear();
    if (_deck.at(p).id != _deck.at(q).id) {
        return MatchCacheSettle{};
    }
    _matched.insert(p);
    _matched.insert(q);
    // Both sides count cards, not pairs.
    if (_matched.size() == _deck.size()) {
        return finish(now);
    }
    return MatchCacheSettle{true, false, 0};
}

MatchCacheSettle MatchCacheBoard::finish(MinigameTime now) {
    // Clearing the start time ends the run, and abandonedStage then reports nothing.
    const std::int64_t elapsed = _startedAt ? wholeMillisecondsBetween(*_startedAt, now) : 0;
    _startedAt.reset();
    _complete = true;
    return {true, true, elapsed};
}

bool MatchCacheBoard::isShownFaceUp(int position) const {
    return _matched.contains(position) || _faceUp.contains(position);
}

// A dealt board counts as abandoned even before the first tap.
std::optional<QString> MatchCacheBoard::abandonedStage() const {
    if (_complete || !_startedAt) {
        return std::nullopt;
    }
    return kAbandonStage;
}

QString MatchCacheBoard::statusText() const {
    const QString moves = QString::number(_moves);
    if (_complete) {
        return QStringLiteral("\u2728 CLEARED IN ") + moves + QStringLiteral(" MOVES");
    }
    return QStringLiteral("MOVES  ") + moves + QStringLiteral("  \u00B7  PAIRS  ") +
           QString::number(pairsFound()) + QStringLiteral("/6");
}

QString MatchCacheBoard::historyResult() const {
    return QStringLiteral("Matched in ") + QString::number(_moves) + QStringLiteral(" moves");
}

QStringList MatchCacheBoard::historyOptions() {
    QStringList options;
    for (const MatchToken& token : matchTokens()) {
        options.append(token.emoji + QLatin1Char(' ') + token.label);
    }
    return options;
}

QString MatchCacheBoard::shareResult() const {
    return QStringLiteral("Cleared in ") + QString::number(_moves) + QStringLiteral(" moves!");
}

} // namespace velmora
