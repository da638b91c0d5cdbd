/*
 * Maps a battle moment to the snake_case text that the stage uses for it.
 */
#include "app/quest/quest_battle_moment.h"

namespace velmora {

QString questBattleMomentName(QuestBattleMoment moment) {
    // There is no default label, so a compiler that warns about unhandled enum values can point
    // out a moment added without its text here.
    switch (moment) {
    case QuestBattleMoment::idle:
        return QStringLiteral("idle");
    case QuestBattleMoment::heroAttack:
        return QStringLiteral("hero_attack");
    case QuestBattleMoment::heroSpell:
        return QStringLiteral("hero_spell");
    case QuestBattleMoment::heroMiss:
        return QStringLiteral("hero_miss");
    case QuestBattleMoment::heroTalk:
        return QStringLiteral("hero_talk");
    case QuestBattleMoment::villainAttack:
        return QStringLiteral("villain_attack");
    case QuestBattleMoment::villainMiss:
        return QStringLiteral("villain_miss");
    case QuestBattleMoment::heroHit:
        return QStringLiteral("hero_hit");
    case QuestBattleMoment::villainHit:
        return QStringLiteral("villain_hit");
    case QuestBattleMoment::heroVictory:
        return QStringLiteral("hero_victory");
    case QuestBattleMoment::villainDefeat:
        return QStringLiteral("villain_defeat");
    case QuestBattleMoment::heroDefeat:
        return QStringLiteral("hero_defeat");
    }
    // Reached when the value matches no enumerator, for example after a cast from an out-of-range
    // integer.
    return QStringLiteral("idle");
}

} // namespace velmora
