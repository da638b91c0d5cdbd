/*
 * Builds the actor descriptions from a hero or a room; an unknown hero id still gets an asset key
 * through the fallback.
 */
#include "app/quest/stage/quest_stage_actor.h"

#include "app/quest/quest_hero.h"
#include "app/quest/quest_room.h"

namespace velmora {

QString QuestRoll3dActor::heroAssetKey(const QString& heroId) {
    if (heroId == QLatin1String("seeker")) {
        return QStringLiteral("map_seeker");
    }
    if (heroId == QLatin1String("spark")) {
        return QStringLiteral("spark_sage_v2");
    }
    return QStringLiteral("lantern_warden");
}

QuestRoll3dActor QuestRoll3dActor::forHero(const QuestHero& hero) {
    return {heroAssetKey(hero.id), hero.name, hero.emoji, kHeroAccent};
}

// Only name and emoji differ between rooms; key and accent are fixed.
QuestRoll3dActor QuestRoll3dActor::forRoom(const QuestRoom& room) {
    return {kVillainKey, room.enemy, room.enemyEmoji, kVillainAccent};
}

} // namespace velmora
