#pragma once

#include "app/quest/quest_hero.h"

namespace velmora {

// The statistics a turn reads and changes. The run also keeps the room index
// and the turn number, which the turn resolution only reads.
struct QuestStats {
    static constexpr int kMaxSupplies = 6;
    static constexpr int kMaxSpark = 6;
    static constexpr int kMaxClues = 6;
    static constexpr int kMaxGuard = 5;

    int hp = 0;
    int supplies = 0;
    int spark = 0;
    int clues = 0;
    int guard = 0;
    int renown = 0;
    int enemyHp = 0;

    // The statistics at the start of a quest with `hero`: full HP, the hero's
    // supplies, one spark for a hero with a d12 bonus, and the first enemy.
    static QuestStats forStart(const QuestHero& hero);

    // Cuts HP, supplies, spark, clues and guard back into their ranges;
    // renown has no bound and the enemy's HP is kept by the turn itself.
    void clampTo(const QuestHero& hero);

    friend bool operator==(const QuestStats&, const QuestStats&) = default;
};

} // namespace velmora
