/*
 * Pins the catalogue of dice rooms: its order, the full contents of each record and the lookup by
 * id. The records are compared with literals written out here, so a changed text, colour or asset
 * path must be changed in both places. The lookup is checked against the catalogue's own entries.
 */
#include "app/dice/dice_environment.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DiceEnvironmentTest, CatalogueHoldsTheThreeRoomsInOrder) {
    const QList<DiceEnvironment>& rooms = diceRooms();
    // Stops the test on a wrong count, before at() could index past the end of a shorter list.
    ASSERT_EQ(rooms.size(), 3);
    EXPECT_EQ(rooms.at(0), DiceEnvironment::table());
    EXPECT_EQ(rooms.at(1), DiceEnvironment::streetCash());
    EXPECT_EQ(rooms.at(2), DiceEnvironment::cyberRolls());
}

TEST(DiceEnvironmentTest, RoomRecords) {
    struct Case {
        const DiceEnvironment& room;
        const char* id;
        const char* name;
        const char* blurb;
        QString emoji;
        const char* asset;
        QPointF alignment;
        quint32 base, deep, accent;
    };
    const Case cases[] = {
        {DiceEnvironment::table(), "table", "Lucky Table",
         "Green felt, warm rail lights, classic dice-night energy.",
         QString(QChar(0x2663)) + QChar(0xFE0F), "assets/dice_themes/lucky_table.webp",
         QPointF(0, 0), 0xFF123A2B, 0xFF03110C, 0xFFEBCB74},
        {DiceEnvironment::streetCash(), "street_cash", "Street Cash",
         "Night asphalt, corner-store glow, and money on the rail.",
         QString::fromUcs4(U"\U0001F4B8"), "assets/dice_themes/street_cash.webp",
         QPointF(0.65, -0.2), 0xFF26282B, 0xFF07090B, 0xFFB9FF4A},
        {DiceEnvironment::cyberRolls(), "cyber_rolls", "Cyber Rolls",
         "Holo-glass table, neon rails, and a rain-slick city glow.",
         QString::fromUcs4(U"\U0001F303"), "assets/dice_themes/cyber_rolls.webp", QPointF(0, 0),
         0xFF141A2E, 0xFF05060F, 0xFF3CF2FF},
    };
    for (const Case& c : cases) {
        // The expectations are the same for each row, so the trace tells which room failed.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.room.id, QString::fromLatin1(c.id));
        EXPECT_EQ(c.room.name, QString::fromLatin1(c.name));
        EXPECT_EQ(c.room.blurb, QString::fromLatin1(c.blurb));
        EXPECT_EQ(c.room.emoji, c.emoji);
        EXPECT_EQ(c.room.backdropAsset, QString::fromLatin1(c.asset));
        EXPECT_EQ(c.room.backdropAlignment, c.alignment);
        EXPECT_EQ(c.room.baseColor, c.base);
        EXPECT_EQ(c.room.deepColor, c.deep);
        EXPECT_EQ(c.room.accentColor, c.accent);
    }
    // The suit U+2663 is one UTF-16 unit and the selector U+FE0F the second; a size of 1 would
    // mean the selector was lost.
    EXPECT_EQ(DiceEnvironment::table().emoji.size(), 2)
        << "the club suit carries its emoji selector";
}

TEST(DiceEnvironmentTest, FindsRoomsById) {
    for (const DiceEnvironment& room : diceRooms()) {
        // Compares addresses, so the lookup must point into the list that diceRooms() returns, not
        // at a copy.
        EXPECT_EQ(findDiceRoom(room.id), &room);
    }
    // Ids are case-sensitive: "table" exists, "Table" does not. An unknown id gives null, not a
    // default room.
    EXPECT_EQ(findDiceRoom(QStringLiteral("Table")), nullptr);
    EXPECT_EQ(findDiceRoom(QString()), nullptr);
}

} // namespace
} // namespace velmora
