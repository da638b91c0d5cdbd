#pragma once

#include <QList>
#include <QString>

namespace velmora {

// One room of the quest and the enemy that guards it. The targets are the
// totals that count as a success for scout, clash and wonder; dare has the
// fixed target kQuestDareTarget.
struct QuestRoom {
    QString name;
    QString emoji;
    QString enemy;
    QString enemyEmoji;
    QString flavor;
    int scoutTarget = 0;
    int clashTarget = 0;
    int wonderTarget = 0;
    // Sides of the enemy's threat die.
    int enemyDie = 6;
    // The enemy's starting and maximum HP.
    int enemyHp = 0;
    // Paid when the room is cleared.
    int renown = 0;

    friend bool operator==(const QuestRoom&, const QuestRoom&) = default;
};

inline constexpr int kQuestDareTarget = 16;
inline constexpr int kQuestRoomCount = 5;

// The five rooms in the order of play.
const QList<QuestRoom>& questRooms();
// The room at `index` clamped to 0..4.
const QuestRoom& questRoomAt(int index);

} // namespace velmora
