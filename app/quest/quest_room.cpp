/*
 * Holds the fixed table of rooms and returns one by its clamped index.
 */
#include "app/quest/quest_room.h"

#include <algorithm>

namespace velmora {

const QList<QuestRoom>& questRooms() {
    // The numbers are the scout, clash and wonder targets, the sides of the enemy die, the enemy's
    // HP and the renown. Moss Gate thus needs 5, 6 or 8, rolls a d6, has 7 HP and pays 2.
    static const QList<QuestRoom> rooms{
        {QStringLiteral("Moss Gate"), QStringLiteral("🗝️"), QStringLiteral("Key Imp"),
         QStringLiteral("😈"), QStringLiteral("A sealed arch hums under wet stone."), 5, 6, 8, 6, 7,
         2},
        {QStringLiteral("Glass Causeway"), QStringLiteral("🌙"), QStringLiteral("Mirror Shade"),
         QStringLiteral("👁️"), QStringLiteral("Every step rings like a warning bell."), 6, 7, 9, 8,
         9, 3},
        {QStringLiteral("Clock Library"), QStringLiteral("📚"), QStringLiteral("Page Hex"),
         QStringLiteral("🧿"), QStringLiteral("Books open to pages you have not lived yet."), 7, 8,
         10, 8, 10, 3},
        {QStringLiteral("Ember Vault"), QStringLiteral("💎"), QStringLiteral("Vault Fiend"),
         QStringLiteral("🔥"), QStringLiteral("The treasure is awake and bargaining."), 7, 9, 10, 12,
         12, 4},
        {QStringLiteral("Crown Door"), QStringLiteral("👑"), QStringLiteral("Crown Wraith"),
         QStringLiteral("💀"), QStringLiteral("The final lock wants proof you were worth the trip."),
         8, 11, 11, 20, 16, 5},
    };
    return rooms;
}

const QuestRoom& questRoomAt(int index) {
    // The table needs kQuestRoomCount rows, or the clamp could pass an index beyond its end. Index
    // -1 gives Moss Gate and 9 gives Crown Door.
    return questRooms()[std::clamp(index, 0, kQuestRoomCount - 1)];
}

} // namespace velmora
