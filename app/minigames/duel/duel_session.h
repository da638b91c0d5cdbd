#pragma once

#include "app/minigames/duel/duel_phase.h"
#include "app/minigames/minigame_clock.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velmora {

// The decision around the puck game: two names, DUEL, the goal's winner and
// what the winner view, history and share card show. Names are trimmed at
// every use; the screen keeps the text fields.
class DuelSession {
public:
    static inline const QString kDecisionType = QStringLiteral("duel");
    static inline const QString kAbandonStage = QStringLiteral("game");
    static inline const QString kMissingNameMessage = QStringLiteral("Both options need a name");
    static constexpr int kOptionCount = 2;

    // Empty when the duel started, else the snack-bar text.
    QString startDuel(const QString& optionA, const QString& optionB, MinigameTime now);
    // Whole milliseconds from DUEL to the goal (0 without a running duel).
    std::int64_t gameOver(bool topWon, int hits, double durationSeconds, MinigameTime now);
    void playAgain();
    // Set when leaving now abandons a running game.
    std::optional<QString> abandonedStage() const;

    DuelPhase phase() const { return _phase; }
    const QString& optionA() const { return _a; }
    const QString& optionB() const { return _b; }
    const std::optional<QString>& winnerName() const { return _winner; }
    // Blue when the winner's name is option A's (also for equal names).
    bool winnerIsBlue() const { return _winner && *_winner == _a; }
    int lastHits() const { return _hits; }
    double lastDuration() const { return _duration; }

    QStringList historyOptions() const { return {_a, _b}; }
    // "A  VS  B".
    QString matchupLine() const;
    QString hitsLabel() const;
    QString durationLabel() const;
    QString shareResult() const;
    QString shareDetail() const;
    QString shareStat() const;

private:
    DuelPhase _phase = DuelPhase::setup;
    QString _a;
    QString _b;
    std::optional<QString> _winner;
    int _hits = 0;
    double _duration = 0.0;
    std::optional<MinigameTime> _startedAt;
};

} // namespace velmora
