#pragma once

#include "app/dice/dice_spec.h"
#include "app/quest/quest_approach.h"
#include "app/quest/quest_hero.h"
#include "app/quest/quest_loot.h"
#include "app/quest/quest_rolls.h"
#include "app/quest/quest_room.h"
#include "app/quest/quest_stats.h"
#include "app/quest/quest_turn_result.h"

#include <QString>

namespace velmora {

// The pure rules of the quest: no state, no input or output, no random
// draws. The run supplies the rolls and commits what comes back.
class QuestRules {
public:
    QuestRules() = delete;

    // The number after a die text's first character ("d12" gives 12), or 6
    // when that is not a positive number.
    static int dieSides(const QString& die);
    // One die of 8, 12 or 20 sides; any other number gives one d6.
    static DiceSpec specForSides(int sides);

    // The approach's total for its own die roll: the roll plus the hero's and
    // the approach's bonus for that die, plus 1 for a clue on a scout and for
    // a spark on a clash.
    static int total(const QuestHero& hero, const QuestApproach& approach, int roll,
                     const QuestStats& stats);
    // The total reaches the room's target for the approach (16 for dare).
    static bool succeeded(const QuestApproach& approach, int total, const QuestRoom& room);
    // Base damage before the approach's effect and the clue and spark spending.
    static int playerDamage(const QuestHero& hero, const QuestApproach& approach, int roll,
                            bool success, int spark);
    // What clearing `room` with this approach and roll pays.
    static QuestLoot roomReward(const QuestApproach& approach, int roll, const QuestRoom& room);
    // The enemy's attack before guard, dodge and supplies, from its die's
    // sides and its roll.
    static int threatDamage(int enemyDie, int threatRoll);

    // One turn in room `roomIndex` (0..4). The rolls must hold the approach's
    // die (1..its sides) and the threat (1..the room's enemy die); otherwise an
    // ArgumentError named "rolls".
    static QuestTurnResult resolveTurn(const QuestHero& hero, const QuestApproach& approach,
                                       int roomIndex, const QuestStats& stats,
                                       const QuestRolls& rolls);

    // "Mythic Clear" (renown 18 and up), "Bright Clear" (12..17) or "Scrappy
    // Clear" for a victory; "Forced Retreat" for a defeat.
    static QString resultTitle(bool won, int renown);
};

} // namespace velmora
