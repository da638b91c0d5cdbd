#pragma once

#include "app/quest/quest_stats.h"

#include <QStringList>

namespace velmora {

enum class QuestTurnOutcome {
    // The hero's HP reached 0.
    defeat,
    // The fifth room was cleared.
    victory,
    // A room of the first four was cleared.
    roomCleared,
    // The enemy survived and answered (its attack may have missed).
    exchange,
};

// Everything one turn computed; the run commits it.
struct QuestTurnResult {
    QuestStats stats;
    // The turn's log lines in the order they happened.
    QStringList lines;
    int playerRoll = 0;
    int threatRoll = 0;
    // Damage the hero dealt (at least 1).
    int damage = 0;
    // The enemy's attack landed on the hero.
    bool enemyHit = false;
    QuestTurnOutcome outcome = QuestTurnOutcome::exchange;
};

} // namespace velmora
