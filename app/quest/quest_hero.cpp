/*
 * Holds the fixed table of playable heroes and looks up a hero's bonus for a die kind.
 */
#include "app/quest/quest_hero.h"

namespace velmora {

int QuestHero::bonusFor(DieKind kind) const {
    return pickForDieKind(kind, d6Bonus, d8Bonus, d12Bonus, d20Bonus);
}

const QList<QuestHero>& questHeroes() {
    // The numbers are maximum HP, supplies, then the d6, d8, d12 and d20 bonuses: the warden has 8
    // HP, 3 supplies and +1 on a d8.
    static const QList<QuestHero> heroes{
        {QStringLiteral("warden"), QStringLiteral("Lantern Warden"), QStringLiteral("🛡️"), 8, 3,
         0, 1, 0, 0, QStringLiteral("Sturdy, direct, hard to scare.")},
        {QStringLiteral("seeker"), QStringLiteral("Map Seeker"), QStringLiteral("🧭"), 7, 4, 1, 0,
         0, 1, QStringLiteral("Finds the safer path.")},
        {QStringLiteral("spark"), QStringLiteral("Spark Sage"), QStringLiteral("✨"), 7, 3, 0, 0, 2,
         0, QStringLiteral("Turns weird rooms into wins.")},
    };
    return heroes;
}

const QuestHero& initialQuestHero() {
    return questHeroes().front();
}

} // namespace velmora
