/*
 * Turns the run's figures into the strings, colours and small structs that the quest screen shows.
 * Every function works from its arguments and fixed constants alone and stores nothing, so the
 * calls need no order and equal input gives equal output. Room indexes arrive counted from zero
 * and leave counted from one. Compact variants shorten labels and drop entries that carry no news.
 */
#include "app/quest/screen/quest_roll_texts.h"

#include "app/quest/quest_approach.h"
#include "app/quest/quest_hero.h"
#include "app/quest/quest_room.h"

#include <algorithm>

namespace velmora::QuestRollTexts {

namespace {

// The order counts: heroCompactLine stops at the first kind with a bonus, and heroPills lists
// bonuses in this sequence.
const DieKind kKinds[] = {DieKind::d6, DieKind::d8, DieKind::d12, DieKind::d20};

QString bonusText(DieKind kind, int bonus) { return QStringLiteral("%1 +%2").arg(kindName(kind)).arg(bonus); }

} // namespace

// Without a default case, compilers that check enum coverage can point out a new kind here. The
// return after the switch serves values outside the enum.
QRgb dieColor(DieKind kind) {
    switch (kind) {
    case DieKind::d6:
        return kCyanAccent;
    case DieKind::d8:
        return kRedAccent;
    case DieKind::d12:
        return kPurpleAccent;
    case DieKind::d20:
        return kAmberAccent;
    }
    return kCyanAccent;
}

QString headerTitle() { return QStringLiteral("Five rooms. Four dice."); }

QString headerText() { return QStringLiteral("d6 scouts, d8 clashes, d12 twists, d20 decides fate."); }

// Only the first positive bonus is shown, to keep the line short: a hero with bonuses on d8 and
// d20 gets the d8 one.
QString heroCompactLine(const QuestHero& hero) {
    QStringList parts{QStringLiteral("HP %1").arg(hero.maxHp), QStringLiteral("Sup %1").arg(hero.supplies)};
    for (const DieKind kind : kKinds) {
        if (hero.bonusFor(kind) > 0) {
            parts << bonusText(kind, hero.bonusFor(kind));
            break;
        }
    }
    return parts.join(QStringLiteral(" \u2022 "));
}

QStringList heroPills(const QuestHero& hero) {
    QStringList pills{QStringLiteral("HP %1").arg(hero.maxHp), QStringLiteral("Supply %1").arg(hero.supplies)};
    for (const DieKind kind : kKinds) {
        if (hero.bonusFor(kind) > 0) {
            pills << bonusText(kind, hero.bonusFor(kind));
        }
    }
    return pills;
}

QString approachTitle(const QuestApproach& approach) {
    return approach.label + QLatin1Char(' ') + approach.dieName();
}

// Spark, renown and clues show at zero only in the full layout, while guard is hidden at zero in
// both. Compact with spark 0, guard 2, renown 0 and clues 1 gives six pills: room, turn, HP,
// supplies, guard and clues.
QList<Pill> statsPills(const RunFigures& f, bool compact) {
    const QuestStats& s = f.stats;
    QList<Pill> pills{{QStringLiteral("Room %1/%2").arg(f.roomIndex + 1).arg(kQuestRoomCount), true},
                      {compact ? QStringLiteral("T%1").arg(f.turn) : QStringLiteral("Turn %1").arg(f.turn)},
                      {QStringLiteral("HP %1").arg(s.hp)},
                      {compact ? QStringLiteral("Sup %1").arg(s.supplies) : QStringLiteral("Supply %1").arg(s.supplies)}};
    if (!compact || s.spark > 0) {
        pills.append({QStringLiteral("Spark %1").arg(s.spark)});
    }
    if (s.guard > 0) {
        pills.append({QStringLiteral("Guard %1").arg(s.guard)});
    }
    if (!compact || s.renown > 0) {
        pills.append({QStringLiteral("Renown %1").arg(s.renown)});
    }
    if (!compact || s.clues > 0) {
        pills.append({QStringLiteral("Clues %1").arg(s.clues)});
    }
    return pills;
}

QList<MapTile> mapTiles(int roomIndex, const QString& heroEmoji, bool won, bool compact, double tileHeight) {
    QList<MapTile> tiles;
    const auto& rooms = questRooms();
    for (int i = 0; i < rooms.size(); ++i) {
        MapTile tile;
        tile.number = i + 1;
        // A win overrides the position, so no tile stays current then. With roomIndex 2 and no
        // win, tiles 1 and 2 are done, tile 3 is current and the later ones are upcoming.
        tile.state = (i < roomIndex || won) ? TileState::done : (i == roomIndex ? TileState::current : TileState::upcoming);
        tile.emoji = tile.state == TileState::current ? heroEmoji
                     : tile.state == TileState::done  ? QStringLiteral("\u2713")
                                                      : rooms[i].enemyEmoji;
        // Both conditions must hold to drop the caption: a 40 high tile loses it in compact mode
        // but keeps it otherwise. Outside the current room the caption is the first word of the
        // room's name.
        if (!(compact && tileHeight < 44)) {
            tile.caption = tile.state == TileState::current ? QStringLiteral("Here") : rooms[i].name.section(QLatin1Char(' '), 0, 0);
        }
        // Follows the position alone; a win changes the tile's state but not its bar.
        tile.barDone = i < roomIndex;
        tiles.append(tile);
    }
    return tiles;
}

QList<Pill> battlePills(int turn, const QuestRoom& room) {
    return {{QStringLiteral("Turn %1").arg(turn), true},
            {QStringLiteral("Threat d%1").arg(room.enemyDie)},
            {QStringLiteral("Loot +%1").arg(room.renown)}};
}

QString hpText(int hp, int maxHp) { return QStringLiteral("HP %1/%2").arg(hp).arg(maxHp); }

// A zero maximum gives an empty bar instead of a division by zero. The cast keeps the fraction,
// and the clamp holds the bar within its ends: -3 of 20 gives 0, 25 of 20 gives 1.
double hpFraction(int hp, int maxHp) {
    return maxHp == 0 ? 0.0 : std::clamp(static_cast<double>(hp) / maxHp, 0.0, 1.0);
}

// The limit itself counts as low: 7 of 20 HP is 0.35 and gives red, 8 of 20 gives teal.
QRgb heroBarColor(double fraction) { return fraction > 0.35 ? kTealAccent : kRedAccent; }

QRgb enemyBarColor(double fraction) { return fraction > 0.35 ? kDeepOrangeAccent : kAmberAccent; }

QString diePanelLabel(bool rolling) {
    return rolling ? QStringLiteral("Rolling Quest Roll die") : QStringLiteral("Roll Quest Roll die");
}

QString diceStagePill(bool ready, int sides) {
    return ready ? QStringLiteral("DICE d%1").arg(sides) : QStringLiteral("Loading dice");
}

// Rolling is tested first, so it wins whatever the ready flag says.
QString diceStateText(bool ready, bool rolling) {
    if (rolling) {
        return QStringLiteral("Rolling");
    }
    return ready ? QStringLiteral("Tap die") : QStringLiteral("Waking");
}

// The player's roll is the one for the approach's own die. A threat roll without it still shows
// the status, because both roll texts need the player's number.
QString diePanelCaption(const QuestRolls& rolls, const QuestApproach& approach, const QString& enemy,
                        const QString& status) {
    const std::optional<int> mine = rolls.forDie(approach.die);
    if (mine && rolls.threat) {
        return QStringLiteral("You rolled %1  \u2022  %2 rolled %3").arg(*mine).arg(enemy).arg(*rolls.threat);
    }
    if (mine) {
        return QStringLiteral("You rolled %1  \u2022  %2 rolling\u2026").arg(*mine).arg(enemy);
    }
    return status;
}

// The losing text uses renown only; the other stats are ignored.
QString completeText(bool won, const QuestStats& s) {
    if (won) {
        return QStringLiteral("Renown %1 with %2 HP, %3 supplies, and %4 spark.")
            .arg(s.renown)
            .arg(s.hp)
            .arg(s.supplies)
            .arg(s.spark);
    }
    return QStringLiteral("Renown %1 before the run went sideways.").arg(s.renown);
}

QString completeEmoji(bool won) { return won ? QStringLiteral("\U0001F451") : QStringLiteral("\U0001F56F\uFE0F"); }

QList<DieBox> dieBoxes(const QuestRolls& rolls, int enemyDie) {
    // A die not rolled yet shows a dash, which keeps it distinct from any number.
    const auto value = [](std::optional<int> roll) { return roll ? QString::number(*roll) : QStringLiteral("-"); };
    return {{QStringLiteral("D6"), QStringLiteral("Scout"), kCyanAccent, value(rolls.d6)},
            {QStringLiteral("D8"), QStringLiteral("Clash"), kRedAccent, value(rolls.d8)},
            {QStringLiteral("D12"), QStringLiteral("Wonder"), kPurpleAccent, value(rolls.d12)},
            {QStringLiteral("D20"), QStringLiteral("Fate"), kAmberAccent, value(rolls.d20)},
            {QStringLiteral("D%1").arg(enemyDie), QStringLiteral("Threat"), kDeepOrangeAccent, value(rolls.threat)}};
}

QString shareDetail(const QuestHero& hero, int renown) {
    return QStringLiteral("%1 \u00B7 %2 renown").arg(hero.name).arg(renown);
}

QString shareStatistics(const QuestStats& s) {
    return QStringLiteral("HP %1 \u00B7 Supplies %2 \u00B7 Spark %3 \u00B7 Clues %4")
        .arg(s.hp)
        .arg(s.supplies)
        .arg(s.spark)
        .arg(s.clues);
}


} // namespace velmora::QuestRollTexts
