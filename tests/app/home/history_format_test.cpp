/*
 * Checks how stored history entries become text for display: day labels, times of day, type
 * styles, subtitles and day groups. Stamps are parsed from UTC text by the production parser, and
 * the current day and time zone are passed in, so the results do not depend on when or where the
 * tests run. The last test puts the pieces together by feeding whole entries through groupHistory
 * and reading the rows it returns.
 */
#include "app/home/history_format.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// ASSERT cannot be used in a function that returns a value, so a bad stamp is recorded as a
// failure and the caller goes on with an invalid QDateTime.
QDateTime utc(const char* iso) {
    const auto stamp = historyStampTime(QString::fromLatin1(iso));
    EXPECT_TRUE(stamp.has_value()) << iso;
    return stamp.value_or(QDateTime());
}

// Leaving out options gives an entry without that key, while an empty vector gives the key with an
// empty list. The grouping test needs both forms.
HistoryEntry entry(const char* type, const char* result, const char* timestamp,
                   std::optional<std::vector<std::string>> options = std::nullopt) {
    nlohmann::ordered_json fields{{"type", type}, {"result", result}, {"timestamp", timestamp}};
    if (options) {
        fields["options"] = *options;
    }
    return HistoryEntry(fields);
}

const QTimeZone kUtc = QTimeZone::utc();
const QTimeZone kTokyo(QByteArrayLiteral("Asia/Tokyo"));
const QTimeZone kNewYork(QByteArrayLiteral("America/New_York"));

struct DayCase {
    const char* stamp;
    // The date in the case's own zone, not in UTC.
    QDate today;
    // Points at one of the zone constants above, which live for the whole run.
    const QTimeZone* zone;
    const char* label;
    const char* time;
};

class HistoryDay : public ::testing::TestWithParam<DayCase> {};

TEST_P(HistoryDay, LabelsAndTimesAreLocal) {
    const DayCase& c = GetParam();
    // The named zones come from the platform's time zone data; where an id is unknown the zone is
    // invalid and the comparisons below would mean nothing.
    ASSERT_TRUE(c.zone->isValid());
    EXPECT_EQ(historyDayLabel(utc(c.stamp), c.today, *c.zone), QString::fromLatin1(c.label));
    EXPECT_EQ(historyTimeOfDay(utc(c.stamp), *c.zone), QString::fromLatin1(c.time));
}

// The New York cases straddle a change of offset. On 2 November 04:30 UTC is still four hours
// ahead of local time, giving 12:30 AM; a day later the gap is five hours, so 04:59 UTC is 11:59
// PM on the 2nd and 05:00 UTC is midnight on the 3rd.
INSTANTIATE_TEST_SUITE_P(
    Zones, HistoryDay,
    ::testing::Values(
        // Neither today nor yesterday: plain dates without leading zeros.
        DayCase{"2025-03-07T23:30:00Z", QDate(2025, 6, 1), &kUtc, "3/7/2025", "11:30 PM"},
        DayCase{"2025-03-08T00:30:00Z", QDate(2025, 6, 1), &kUtc, "3/8/2025", "12:30 AM"},
        DayCase{"2025-03-08T12:05:00.123456Z", QDate(2025, 6, 1), &kUtc, "3/8/2025", "12:05 PM"},
        // 08:00 in Tokyo on 8 March is 23:00 UTC on 7 March: today, at 8 AM.
        DayCase{"2025-03-07T23:00:00Z", QDate(2025, 3, 8), &kTokyo, "Today", "8:00 AM"},
        DayCase{"2025-03-07T23:00:00Z", QDate(2025, 3, 9), &kTokyo, "Yesterday", "8:00 AM"},
        // 20:00 in New York on 7 March is 01:00 UTC on 8 March: it stays on the 7th.
        DayCase{"2025-03-08T01:00:00Z", QDate(2025, 3, 20), &kNewYork, "3/7/2025", "8:00 PM"},
        DayCase{"2025-03-08T01:00:00Z", QDate(2025, 3, 8), &kNewYork, "Yesterday", "8:00 PM"},
        // Clocks went forward on 9 March 2025; the day after still has a yesterday.
        DayCase{"2025-03-09T15:00:00Z", QDate(2025, 3, 10), &kNewYork, "Yesterday", "11:00 AM"},
        // And back on 2 November; a day of 25 hours changes nothing either.
        DayCase{"2025-11-02T04:30:00Z", QDate(2025, 11, 3), &kNewYork, "Yesterday", "12:30 AM"},
        DayCase{"2025-11-03T04:59:00Z", QDate(2025, 11, 3), &kNewYork, "Yesterday", "11:59 PM"},
        DayCase{"2025-11-03T05:00:00Z", QDate(2025, 11, 3), &kNewYork, "Today", "12:00 AM"}));

TEST(HistoryTypeStyle, KnownTypesAndTheGenericRest) {
    struct Case {
        const char* type;
        const char* title;
        const char* icon;
        quint32 color;
    };
    // The lookup takes the whole type, case included. The last three rows show that neither a
    // known prefix, as in dice_craps, nor a different case, as in Coin, is enough; they get the
    // generic style.
    const Case cases[] = {
        {"coin", "Coin Flip", "monetization_on", 0xFFFFC107},
        {"wheel", "Wheel Spin", "pie_chart", 0xFF3F51B5},
        {"adventure", "Adventure Pick", "map", 0xFF009688},
        {"dice", "Dice Roll", "casino", 0xFF2196F3},
        {"duel", "Decision Duel", "flash_on", 0xFFF44336},
        {"bracket", "Bracket Champion", "account_tree", 0xFFFF5722},
        {"ostrelle", "Ostrelle Unlock", "grid_4x4", 0xFF00BCD4},
        {"lucky_ladder", "Lucky Ladder", "stairs", 0xFF64FFDA},
        {"quest_roll", "Quest Roll", "explore", 0xFF7C4DFF},
        {"match_cache", "Match Cache", "style", 0xFFFF4081},
        {"dice_craps", "Velmora Decision", "history", 0xFF9E9E9E},
        {"dice_cee_lo", "Velmora Decision", "history", 0xFF9E9E9E},
        {"Coin", "Velmora Decision", "history", 0xFF9E9E9E},
    };
    for (const Case& c : cases) {
        const HistoryTypeStyle style = historyTypeStyle(QString::fromLatin1(c.type));
        EXPECT_EQ(style.shareTitle, QString::fromLatin1(c.title)) << c.type;
        EXPECT_EQ(style.icon, QString::fromLatin1(c.icon)) << c.type;
        EXPECT_EQ(style.color, c.color) << c.type;
    }
}

TEST(HistorySubtitle, CapitalisesOnlyTheFirstCharacter) {
    EXPECT_EQ(historySubtitle("coin", "9:05 PM"), QStringLiteral("Coin · 9:05 PM"));
    // The underscore stays and the second word keeps its small letter, so the stored type is not
    // turned into a proper title.
    EXPECT_EQ(historySubtitle("lucky_ladder", "10:12 AM"), QStringLiteral("Lucky_ladder · 10:12 AM"));
    EXPECT_EQ(historySubtitle("dice_craps", "1:00 AM"), QStringLiteral("Dice_craps · 1:00 AM"));
}

// The days alternate in the input, today, yesterday, today, unreadable, yesterday, so merging only
// neighbouring entries would give four groups instead of two.
TEST(GroupHistory, GroupsByFirstOccurrenceInStoredOrder) {
    const std::vector<HistoryEntry> entries{
        entry("coin", "HEADS", "2025-03-08T10:00:00Z"),
        entry("duel", "Tea", "2025-03-07T22:00:00Z", std::vector<std::string>{"Tea", "Coffee"}),
        entry("wheel", "Pizza", "2025-03-08T09:00:00Z", std::vector<std::string>{}),
        entry("coin", "broken", "not a date"),
        entry("dice", "7", "2025-03-07T21:00:00Z"),
    };
    // Five entries go in and four rows come out: the one whose timestamp cannot be parsed is
    // dropped without disturbing the rest.
    const auto groups = groupHistory(entries, QDate(2025, 3, 8), kUtc);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].label, QStringLiteral("Today"));
    ASSERT_EQ(groups[0].rows.size(), 2u);
    EXPECT_EQ(groups[0].rows[0].result, QStringLiteral("HEADS"));
    EXPECT_EQ(groups[0].rows[1].result, QStringLiteral("Pizza"));
    EXPECT_EQ(groups[1].label, QStringLiteral("Yesterday"));
    ASSERT_EQ(groups[1].rows.size(), 2u);
    EXPECT_EQ(groups[1].rows[0].result, QStringLiteral("Tea"));
    EXPECT_EQ(groups[1].rows[1].result, QStringLiteral("7"));

    const HistoryRow& duel = groups[1].rows[0];
    EXPECT_TRUE(duel.hasOptions());
    // The number is the count of options, here Tea and Coffee.
    EXPECT_EQ(duel.shareStats(), QStringList{QStringLiteral("2 details saved")});
    EXPECT_EQ(duel.optionsText(), QStringLiteral("Options: Tea, Coffee"));
    EXPECT_EQ(duel.dayLabel, QStringLiteral("Yesterday"));

    // Pizza was stored with an empty options list, which has to behave just like the missing key
    // of the HEADS row.
    const HistoryRow& emptyOptions = groups[0].rows[1];
    EXPECT_FALSE(emptyOptions.hasOptions());
    EXPECT_TRUE(emptyOptions.shareStats().isEmpty());
    EXPECT_FALSE(groups[0].rows[0].hasOptions());
}

} // namespace
