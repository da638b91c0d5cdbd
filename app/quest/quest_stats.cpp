/*
 * Fills in a quest's opening statistics and later cuts changed ones back into range.
 */
#include "app/quest/quest_stats.h"

#include "app/quest/quest_room.h"

#include <algorithm>

namespace velmora {

QuestStats QuestStats::forStart(const QuestHero& hero) {
    QuestStats stats;
    stats.hp = hero.maxHp;
    stats.supplies = hero.supplies;
    stats.spark = hero.d12Bonus > 0 ? 1 : 0;
    stats.enemyHp = questRoomAt(0).enemyHp;
    return stats;
}

void QuestStats::clampTo(const QuestHero& hero) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    hp = std::clamp(hp, 0, std::max(hero.maxHp, 0));
    supplies = std::clamp(supplies, 0, kMaxSupplies);
    spark = std::clamp(spark, 0, kMaxSpark);
    clues = std::clamp(clues, 0, kMaxClues);
    guard = std::clamp(guard, 0, kMaxGuard);
}

} // namespace velmora
