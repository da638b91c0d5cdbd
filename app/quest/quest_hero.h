#pragma once

#include "app/dice/die_kind.h"

#include <QList>
#include <QString>

namespace velmora {

// One row of the hero table. maxHp is also the starting HP.
struct QuestHero {
    QString id;
    QString name;
    QString emoji;
    int maxHp = 0;
    int supplies = 0;
    int d6Bonus = 0;
    int d8Bonus = 0;
    int d12Bonus = 0;
    int d20Bonus = 0;
    QString blurb;

    // The bonus added to the total of that die kind.
    int bonusFor(DieKind kind) const;

    friend bool operator==(const QuestHero&, const QuestHero&) = default;
};

// The three heroes in display order.
const QList<QuestHero>& questHeroes();
// The Lantern Warden: the hero a new quest screen starts with.
const QuestHero& initialQuestHero();

} // namespace velmora
