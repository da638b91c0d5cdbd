/*
 * Computes the outcome of a quest turn from the hero, the approach, the room, the stats and the
 * rolls. resolveTurn drives the turn: it checks the rolls, uses total and succeeded to judge the
 * attempt, and takes base damage from playerDamage. It then applies the approach's effects and
 * hits the enemy, after which either roomReward pays out or threatDamage starts the counterattack.
 * The work is done on a copy of the stats, which the caller gets back with the log lines and the
 * outcome.
 */
#include "app/quest/quest_rules.h"

#include "app/platform/errors.h"

#include <algorithm>

namespace velmora {

int QuestRules::dieSides(const QString& die) {
    bool ok = false;
    const int sides = die.mid(1).toInt(&ok);
    // A die needs at least one face; anything else reads as the plain d6.
    return ok && sides > 0 ? sides : 6;
}

DiceSpec QuestRules::specForSides(int sides) {
    switch (sides) {
    case 8:
        return DiceSpec::d8();
    case 12:
        return DiceSpec::d12();
    case 20:
        return DiceSpec::d20();
    default:
        return DiceSpec::d6();
    }
}

// Clues and spark add a flat 1 however many are held, and nothing is spent here. The warden's
// clash with a roll of 5 and one spark gives 5 + 1 + 2 + 1 = 9.
int QuestRules::total(const QuestHero& hero, const QuestApproach& approach, int roll,
                      const QuestStats& stats) {
    int result = roll + hero.bonusFor(approach.die) + approach.bonusFor(approach.die);
    if (approach.kind == QuestApproachKind::scout && stats.clues > 0) {
        result += 1;
    }
    if (approach.kind == QuestApproachKind::clash && stats.spark > 0) {
        result += 1;
    }
    return result;
}

bool QuestRules::succeeded(const QuestApproach& approach, int total, const QuestRoom& room) {
    switch (approach.kind) {
    case QuestApproachKind::scout:
        return total >= room.scoutTarget;
    case QuestApproachKind::clash:
        return total >= room.clashTarget;
    case QuestApproachKind::wonder:
        return total >= room.wonderTarget;
    case QuestApproachKind::dare:
        return total >= kQuestDareTarget;
    }
    return false;
}

// A successful warden clash with a roll of 6 gives 2 + 1 + 1 + 1 = 5, which resolveTurn raises by
// 2 to 7, enough for Moss Gate's 7 HP.
int QuestRules::playerDamage(const QuestHero& hero, const QuestApproach& approach, int roll,
                             bool success, int spark) {
    const int hit = success ? 1 : 0;
    switch (approach.kind) {
    case QuestApproachKind::scout:
        return 1 + hit + (roll == 6 ? 1 : 0);
    case QuestApproachKind::clash:
        return 2 + (roll >= 5 ? 1 : 0) + hit + hero.d8Bonus;
    case QuestApproachKind::wonder:
        // Sparks beyond the second add no damage.
        return (roll >= 7 ? 3 : 1) + hit + std::min(spark, 2);
    case QuestApproachKind::dare:
        // Integer division adds 1 per full 5 rolled: a successful 20 gives 1 + 4 + 1 + 3 = 9.
        return 1 + roll / 5 + hit + (roll == 20 ? 3 : 0);
    }
    return 1;
}

QuestLoot QuestRules::roomReward(const QuestApproach& approach, int roll, const QuestRoom& room) {
    QuestLoot loot;
    loot.renown = room.renown;
    loot.lines.append(QStringLiteral("Cleared %1. +%2 renown.").arg(room.name).arg(room.renown));
    switch (approach.kind) {
    case QuestApproachKind::scout:
        loot.clue = 1;
        loot.lines.append(QStringLiteral("Found a clue for the road."));
        break;
    case QuestApproachKind::clash:
        if (roll >= 6) {
            loot.supply = 1;
            loot.lines.append(QStringLiteral("Recovered a supply."));
        }
        break;
    case QuestApproachKind::wonder:
        loot.spark = 1;
        loot.lines.append(QStringLiteral("Banked a spark."));
        break;
    case QuestApproachKind::dare:
        if (roll >= 12) {
            loot.supply = 1;
            loot.spark = 1;
            loot.lines.append(QStringLiteral("Dare loot: supply and spark."));
        }
        break;
    }
    return loot;
}

int QuestRules::threatDamage(int enemyDie, int threatRoll) {
    const int t = threatRoll;
    if (enemyDie <= 6) {
        return t <= 4 ? 1 : 2;
    }
    if (enemyDie <= 8) {
        return t <= 4 ? 1 : t <= 6 ? 2 : 3;
    }
    if (enemyDie <= 12) {
        // The top band jumps from 2 to 4: on a d12, a 9 costs 2 and a 10 costs 4.
        return t <= 5 ? 1 : t <= 9 ? 2 : 4;
    }
    return t <= 6 ? 1 : t <= 12 ? 2 : t <= 17 ? 4 : 5;
}

QuestTurnResult QuestRules::resolveTurn(const QuestHero& hero, const QuestApproach& approach,
                                        int roomIndex, const QuestStats& before,
                                        const QuestRolls& rolls) {
    const QuestRoom& room = questRoomAt(roomIndex);
    const std::optional<int> playerRoll = rolls.forDie(approach.die);
    // Both rolls are checked before the stats are copied, so a throw leaves no half-applied turn.
    if (!playerRoll || *playerRoll < 1 || *playerRoll > sides(approach.die)) {
        throw ArgumentError("rolls", "The approach's die roll is missing or out of range");
    }
    if (!rolls.threat || *rolls.threat < 1 || *rolls.threat > room.enemyDie) {
        throw ArgumentError("rolls", "The threat roll is missing or out of range");
    }
    const int r = *playerRoll;
    const int t = *rolls.threat;
    const QString& enemy = room.enemy;

    QuestTurnResult result;
    result.playerRoll = r;
    result.threatRoll = t;
    QuestStats s = before;
    QStringList& lines = result.lines;

    // Success and base damage use `before`, so a spark or clue gained this turn cannot improve the
    // same roll.
    const bool success = succeeded(approach, total(hero, approach, r, before), room);
    int d = playerDamage(hero, approach, r, success, before.spark);

    switch (approach.kind) {
    case QuestApproachKind::scout:
        if (success) {
            s.clues += 1;
            s.guard += 2;
            d += 1;
            lines.append(QStringLiteral("Scout found a weak spot. +2 guard."));
        } else if (s.supplies > 0) {
            s.supplies -= 1;
            s.guard += 1;
            lines.append(QStringLiteral("Scout missed. Spent supply for cover."));
        } else {
            s.guard += 1;
            lines.append(QStringLiteral("Scout missed, but kept moving."));
        }
        break;
    case QuestApproachKind::clash:
        if (success) {
            d += 2;
            lines.append(QStringLiteral("Clash cracked %1.").arg(enemy));
        } else {
            lines.append(QStringLiteral("Clash glanced off."));
        }
        break;
    case QuestApproachKind::wonder:
        if (success) {
            s.spark += 1;
            d += 2;
            lines.append(QStringLiteral("Wonder sparked. Magic damage up."));
        } else if (r <= 3) {
            s.spark = std::max(s.spark - 1, 0);
            lines.append(QStringLiteral("Wonder fizzled."));
        }
        // This sees the spark as changed just above, so a success that banks the first spark heals
        // at once with a roll of 8 or more.
        if (s.spark > 0 && r >= 8) {
            s.hp = std::min(s.hp + 1, hero.maxHp);
            lines.append(QStringLiteral("Spark patched 1 HP."));
        }
        break;
    case QuestApproachKind::dare:
        // The natural 20 and 1 are tested before success, so a 20 takes this branch instead of the
        // ordinary success reward.
        if (r == 20) {
            s.renown += 2;
            d += 5;
            lines.append(QStringLiteral("Perfect fate strike."));
        } else if (r == 1) {
            d = std::max(d - 2, 1);
            lines.append(QStringLiteral("Dare stumbled."));
        } else if (success) {
            s.renown += 1;
            d += 2;
            lines.append(QStringLiteral("Fate bent your way."));
        }
        break;
    }

    // A scout keeps its clues because they raise its total; the other approaches trade one for
    // damage.
    if (s.clues > 0 && approach.kind != QuestApproachKind::scout) {
        s.clues -= 1;
        d += 1;
        lines.append(QStringLiteral("Spent a clue for +1 damage."));
    }
    // The same spark already added 1 to this clash's total, and is used up only when the roll is 6
    // or more.
    if (s.spark > 0 && approach.kind == QuestApproachKind::clash && r >= 6) {
        s.spark -= 1;
        d += 1;
        lines.append(QStringLiteral("Spark charged the hit."));
    }
    d = std::max(d, 1);
    // Stopping at 0 lets the exact comparison below detect a kill; a cleared room also skips the
    // enemy's attack.
    s.enemyHp = std::max(s.enemyHp - d, 0);
    lines.append(QStringLiteral("%1 dealt %2 damage.").arg(approach.label).arg(d));
    result.damage = d;

    const bool cleared = s.enemyHp == 0;
    if (cleared) {
        const QuestLoot loot = roomReward(approach, r, room);
        s.renown += loot.renown;
        s.supplies += loot.supply;
        s.spark += loot.spark;
        s.clues += loot.clue;
        lines.append(loot.lines);
        // Heals at most 3 and not past the maximum: a hero at 6 of 8 HP gains 2.
        const int heal = std::min(3, hero.maxHp - s.hp);
        if (heal > 0) {
            s.hp += heal;
            lines.append(QStringLiteral("Caught your breath. +%1 HP.").arg(heal));
        }
    } else {
        int a = threatDamage(room.enemyDie, t);
        // Guard goes first and is used up by what it blocks. Without the scout edge, an attack of
        // 4 against 1 guard leaves 3, which still costs a supply below and ends at 2; 2 guard
        // would leave 2 and save the supply.
        if (s.guard > 0 && a > 0) {
            const int blocked = std::min(s.guard, a);
            s.guard -= blocked;
            a -= blocked;
            lines.append(QStringLiteral("Guard blocked %1.").arg(blocked));
        }
        if (approach.kind == QuestApproachKind::scout && a > 0 && success) {
            a -= 1;
            lines.append(QStringLiteral("Scout edge dodged 1."));
        }
        if (s.supplies > 0 && a >= 3) {
            s.supplies -= 1;
            a -= 1;
            lines.append(QStringLiteral("Supply softened the blow."));
        }
        // Added after the reductions, so a stumble costs 1 HP even when guard blocked the whole
        // attack.
        if (approach.kind == QuestApproachKind::dare && r == 1) {
            a += 1;
            lines.append(QStringLiteral("Dare backlash added 1 damage."));
        }
        if (a < 1) {
            lines.append(QStringLiteral("%1 missed.").arg(enemy));
        } else {
            s.hp -= a;
            result.enemyHit = true;
            lines.append(QStringLiteral("%1 hit for %2.").arg(enemy).arg(a));
        }
    }

    // s.hp can be below 0 here and the defeat test looks for exactly 0, so the clamp has to come
    // first.
    s.clampTo(hero);
    s.enemyHp = std::clamp(s.enemyHp, 0, room.enemyHp);
    result.stats = s;

    if (s.hp == 0) {
        result.outcome = QuestTurnOutcome::defeat;
    } else if (cleared && std::clamp(roomIndex, 0, kQuestRoomCount - 1) == kQuestRoomCount - 1) {
        // The index is clamped as in questRoomAt, so an index past the end, which plays the last
        // room, also ends in victory.
        result.outcome = QuestTurnOutcome::victory;
    } else if (cleared) {
        result.outcome = QuestTurnOutcome::roomCleared;
    } else {
        result.outcome = QuestTurnOutcome::exchange;
    }
    return result;
}

QString QuestRules::resultTitle(bool won, int renown) {
    if (!won) {
        return QStringLiteral("Forced Retreat");
    }
    if (renown >= 18) {
        return QStringLiteral("Mythic Clear");
    }
    if (renown >= 12) {
        return QStringLiteral("Bright Clear");
    }
    return QStringLiteral("Scrappy Clear");
}

} // namespace velmora
