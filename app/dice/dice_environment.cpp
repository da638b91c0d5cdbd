/*
 * Holds a fixed catalogue of rooms in function-local statics, built on first use and constant
 * afterwards, so references and pointers to them can be kept while the program runs. The list
 * holds copies of the three rooms, and findDiceRoom returns a pointer into that list. The same
 * room therefore has two addresses, and rooms have to be compared by value or id.
 */
#include "app/dice/dice_environment.h"

namespace velmora {

const DiceEnvironment& DiceEnvironment::table() {
    // Values follow the field order of DiceEnvironment. The last three are all quint32, so
    // swapping base, deep and accent colour would still compile.
    static const DiceEnvironment room{
        QStringLiteral("table"),
        QStringLiteral("Lucky Table"),
        QStringLiteral("Green felt, warm rail lights, classic dice-night energy."),
        QStringLiteral("\u2663\uFE0F"),
        QStringLiteral("assets/dice_themes/lucky_table.webp"),
        QPointF(0.0, 0.0),
        0xFF123A2B,
        0xFF03110C,
        0xFFEBCB74,
    };
    return room;
}

const DiceEnvironment& DiceEnvironment::streetCash() {
    static const DiceEnvironment room{
        QStringLiteral("street_cash"),
        QStringLiteral("Street Cash"),
        QStringLiteral("Night asphalt, corner-store glow, and money on the rail."),
        QStringLiteral("\U0001F4B8"),
        QStringLiteral("assets/dice_themes/street_cash.webp"),
        QPointF(0.65, -0.2),
        0xFF26282B,
        0xFF07090B,
        0xFFB9FF4A,
    };
    return room;
}

const DiceEnvironment& DiceEnvironment::cyberRolls() {
    static const DiceEnvironment room{
        QStringLiteral("cyber_rolls"),
        QStringLiteral("Cyber Rolls"),
        QStringLiteral("Holo-glass table, neon rails, and a rain-slick city glow."),
        QStringLiteral("\U0001F303"),
        QStringLiteral("assets/dice_themes/cyber_rolls.webp"),
        QPointF(0.0, 0.0),
        0xFF141A2E,
        0xFF05060F,
        0xFF3CF2FF,
    };
    return room;
}

const QList<DiceEnvironment>& diceRooms() {
    static const QList<DiceEnvironment> rooms{
        DiceEnvironment::table(),
        DiceEnvironment::streetCash(),
        DiceEnvironment::cyberRolls(),
    };
    return rooms;
}

const DiceEnvironment* findDiceRoom(const QString& id) {
    // The match is exact and case-sensitive, and callers have to handle nullptr for an unknown id.
    for (const DiceEnvironment& room : diceRooms()) {
        if (room.id == id) {
            return &room;
        }
    }
    return nullptr;
}

} // namespace velmora
