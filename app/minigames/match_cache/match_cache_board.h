#pragma once

#include "app/minigames/match_cache/match_cache_token.h"
#include "app/minigames/minigame_clock.h"
#include "app/tactile/seeded_shuffle.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velmora {

// A tap's effect. `pairShown` counts the move; the screen settles the pair
// after `settleDelayMs` with the deal ticket it got.
struct MatchCacheTap {
    enum class Kind { ignored, firstCard, pairShown };
    Kind kind = Kind::ignored;
    bool isMatch = false;
    int settleDelayMs = 0;
    std::uint64_t deal = 0;
};

// A settled pair: matched pairs stay up, misses turn face down. A cleared
// board carries the whole milliseconds since its deal.
struct MatchCacheSettle {
    bool matched = false;
    bool cleared = false;
    std::int64_t elapsedMs = 0;
};

// The memory game's board: twelve cards hiding six token pairs, two cards
// turned up per move, cleared when every pair is found. Pure state; the screen
// owns the delays, sounds, confetti and service calls.
class MatchCacheBoard {
public:
    static inline const QString kDecisionType = QStringLiteral("match_cache");
    static inline const QString kAbandonStage = QStringLiteral("grid");
    static constexpr int kMatchDelayMs = 220;
    static constexpr int kMissDelayMs = 720;
    static constexpr int kPairCount = 6;

    // The deck stays empty until the first `start`.
    explicit MatchCacheBoard(std::int64_t seed = freshSeed()) : _random(seed) {}

    // Deals a new board (each token twice, shuffled) and starts a decision;
    // a pending comparison of the replaced board is dropped.
    void start(MinigameTime now);
    // Ignored when cleared, matched, already up, out of range, or while a
    // pair is shown.
    MatchCacheTap tapCard(int position);
    // The delayed step after a pair was shown; none for a ticket of an older
    // deal or when no pair is up.
    std::optional<MatchCacheSettle> settlePair(std::uint64_t deal, MinigameTime now);

    const QList<MatchToken>& deck() const { return _deck; }
    int deckSize() const { return static_cast<int>(_deck.size()); }
    const QSet<int>& matched() const { return _matched; }
    const QList<int>& faceUp() const { return _faceUp; }
    bool isShownFaceUp(int position) const;
    int moves() const { return _moves; }
    int pairsFound() const { return static_cast<int>(_matched.size()) / 2; }
    bool isComplete() const { return _complete; }
    const std::optional<MinigameTime>& startedAt() const { return _startedAt; }

    // The stage to report when the page closes mid-board; none once cleared.
    std::optional<QString> abandonedStage() const;

    // "MOVES  <n>  ·  PAIRS  <p>/6", or "✨ CLEARED IN <n> MOVES" once cleared.
    QString statusText() const;
    // "Matched in <n> moves".
    QString historyResult() const;
    // The six tokens in list order as "<emoji> <label>".
    static QStringList historyOptions();
    // "Cleared in <n> moves!".
    QString shareResult() const;

private:
    MatchCacheSettle finish(MinigameTime now);

    SeededRandom _random;
    QList<MatchToken> _deck;
    QSet<int> _matched;
    QList<int> _faceUp;
    int _moves = 0;
    bool _complete = false;
    std::optional<MinigameTime> _startedAt;
    std::uint64_t _deal = 0;
};

} // namespace velmora
