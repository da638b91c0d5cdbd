/*
 * Tests the guestbook of short memories kept per destination, stored as one JSON list under a
 * single preferences key, newest first. An added entry is trimmed, cut and clamped, stamped with
 * the clock's time and given an id hashed from its content. Reading filters the list by place key
 * and also repairs it, writing it back when something had to change. Since each change rewrites
 * the whole list, the failure and overlap tests check that no stored entry is lost. The fixture
 * supplies a settable clock and fake preferences whose reads and writes can be made to fail.
 */
#include "app/adventure/adventure_guestbook_exception.h"
#include "app/adventure/adventure_guestbook_service.h"
#include "app/adventure/adventure_guestbook_text.h"
#include "app/platform/channel_failure.h"
#include "app/services/history_timestamp.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace std::chrono;
using nlohmann::ordered_json;
using testing::FakePreferences;
using testing::runTask;
using Keys = AdventureGuestbookService::Keys;

// Digests computed outside the program with `printf '%s' '<json>' | sha256sum`.
TEST(AdventureGuestbookId, MatchesIndependentlyComputedDigests) {
    struct Case {
        const char* fields;
        const char* digest;
    };
    // Fixed digests pin the exact text that is hashed. Any change in how the fields are written
    // out would give the same memory a different id.
    const Case cases[] = {
        {R"({"place_key":"name:kyoto","place_name":"Kyoto","display_name":"Ana","note":"Tea at dawn",)"
         R"("rating":5,"created_at":"2026-03-01T18:04:05.123Z"})",
         "cd6e64967c1749ce9479b151072a276403080fc0a7cc844ee3a63872e371dcad"},
        // Escapes, non-ASCII and the slash as they are; a missing display
        // name counts as empty; the rating is clamped; other keys stay out.
        {R"({"id":"x","note":"line\nbreak\ttab\u0001 / é","created_at":"2026-03-01T18:04:05.123456Z",)"
         R"("rating":-4,"place_name":"Café \"Zoë\"","place_key":"place:p1","extra":true})",
         "444cb80b3eb0b5766fa082c4852912f6b0662b3d5125b3e26e200d32cb234d7b"},
        {R"({"display_name":null})",
         "bbfa1ad3c25630cd07eb3dfdda18478214fa884edee53c02d8b54121f5b18a60"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdventureGuestbookService::stableEntryId(ordered_json::parse(c.fields)),
                  QStringLiteral("adventure-note-v1-") + QLatin1String(c.digest))
            << c.fields;
    }
}

// The valid form is the prefix followed by exactly 64 lower-case hex digits. A run of "a" passes,
// because the digest is not compared with any content.
TEST(AdventureGuestbookId, ValidatesTheFormOnly) {
    const QString hex64(64, u'a');
    EXPECT_TRUE(AdventureGuestbookService::isValidEntryId("adventure-note-v1-" + hex64));
    EXPECT_FALSE(AdventureGuestbookService::isValidEntryId("adventure-note-v1-" + hex64.toUpper()));
    EXPECT_FALSE(AdventureGuestbookService::isValidEntryId("adventure-note-v1-" + hex64 + "0"));
    EXPECT_FALSE(AdventureGuestbookService::isValidEntryId("adventure-note-v2-" + hex64));
    EXPECT_FALSE(AdventureGuestbookService::isValidEntryId("note"));
}

// Fractions are cut off before clamping, so 4.9 gives 4 and 0.5 gives 0, then 1. A string counts
// only if it is a whole number, and values of other kinds give 5. The largest unsigned 64-bit
// number must give 5; read as signed it would be -1 and end up as 1.
TEST(AdventureGuestbookEntry, ClampsRatingsFromAnyValue) {
    const std::pair<const char*, int> cases[] = {
        {"3", 3},       {"9", 5},    {"0", 1},     {"-2", 1},
        {"4.9", 4},     {"0.5", 1},  {"1e300", 5}, {"\"2\"", 2},
        {"\"2.5\"", 5}, {"null", 5}, {"true", 5},  {"18446744073709551615", 5},
    };
    for (const auto& [json, rating] : cases) {
        const ordered_json value = ordered_json::parse(json);
        EXPECT_EQ(AdventureGuestbookEntry::clampRating(&value), rating) << json;
    }
    // A null pointer stands for a missing field and gives the default of 5.
    EXPECT_EQ(AdventureGuestbookEntry::clampRating(nullptr), 5);
}

// An id that is not blank wins over the name. The prefixes keep an id and a name with the same
// text apart.
TEST(AdventureGuestbookEntry, PlaceKeysFollowTheIdOrTheNormalisedName) {
    EXPECT_EQ(AdventureGuestbookService::placeKey("", "Kyoto"), "name:kyoto");
    EXPECT_EQ(AdventureGuestbookService::placeKey("  ", "  kyoto  "), "name:kyoto");
    EXPECT_EQ(AdventureGuestbookService::placeKey("", " New \t  York "), "name:new york");
    EXPECT_EQ(AdventureGuestbookService::placeKey(" p1 ", "Anything"), "place:p1");
}

class AdventureGuestbookTest : public ::testing::Test {
protected:
    // The first digest above was computed for this very time, so the test that expects it depends
    // on this value.
    AdventureTime now = sys_days{2026y / 3 / 1} + 18h + 4min + 5s + 123ms;
    // Declared before the service, so it is built first and destroyed last.
    FakePreferences preferences;
    // The clock reads the member on each call, so a test moves time by assigning to `now`.
    AdventureGuestbookService guestbook{[this] { return now; }};

    // Moves the clock on by a second first, so entries with the same text still get different
    // times and therefore different ids. Tests that need an exact time call the service directly.
    AdventureGuestbookEntry add(const QString& note,
                                const QString& placeName = QStringLiteral("Kyoto"),
                                const QString& placeId = {}) {
        now += 1s;
        return runTask(guestbook.add({.placeId = placeId, .placeName = placeName, .note = note}));
    }
    // Needs a stored value: with nothing stored the text is empty and the parse throws. The
    // ordered type keeps the keys as they were written.
    ordered_json storedJson() const {
        return ordered_json::parse(
            preferences.values.value(Keys::entries).toString().toStdString());
    }
    // Goes round the service and leaves the write count alone, so the tests can count only the
    // service's own writes.
    void store(const std::string& json) {
        preferences.values[Keys::entries] = QString::fromStdString(json);
    }
};

TEST_F(AdventureGuestbookTest, AddStoresTheEntryFirstWithItsContentId) {
    // Called directly, not through the helper, so the time stays at .123 and the known digest
    // applies. Trimming has to come before hashing, or the spaces would change the id.
    const auto entry = runTask(guestbook.add({.placeId = "",
                                              .placeName = " Kyoto ",
                                              .note = "  Tea at dawn ",
                                              .displayName = " Ana ",
                                              .rating = 5}));
    EXPECT_EQ(entry.id,
              "adventure-note-v1-cd6e64967c1749ce9479b151072a276403080fc0a7cc844ee3a63872e371dcad");
    // Compared as raw text, which also fixes the order of the keys and the three-digit fraction of
    // the time.
    EXPECT_EQ(
        preferences.values.value(Keys::entries).toString().toStdString(),
        R"([{"id":"adventure-note-v1-cd6e64967c1749ce9479b151072a276403080fc0a7cc844ee3a63872e371dcad",)"
        R"("place_key":"name:kyoto","place_name":"Kyoto","display_name":"Ana","note":"Tea at dawn",)"
        R"("rating":5,"created_at":"2026-03-01T18:04:05.123Z"}])");
    const auto second = add("Second");
    const auto read = runTask(guestbook.entriesFor("", "kyoto"));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], second);
    EXPECT_EQ(read[1], entry);
}

// The limits are 32 characters for the display name and 240 for the note. A blank name becomes
// "Guest", and that word is stored too.
TEST_F(AdventureGuestbookTest, AddTrimsCutsAndClamps) {
    const QString longName(40, u'n');
    const QString longNote(300, u'x');
    const auto cut = runTask(guestbook.add(
        {.placeName = "Kyoto", .note = longNote, .displayName = longName, .rating = 9}));
    EXPECT_EQ(cut.displayName, QString(32, u'n'));
    EXPECT_EQ(cut.note, QString(240, u'x'));
    EXPECT_EQ(cut.rating, 5);
    const auto blank = runTask(
        guestbook.add({.placeName = "Kyoto", .note = "n", .displayName = "   ", .rating = 0}));
    EXPECT_EQ(blank.displayName, "Guest");
    EXPECT_EQ(blank.rating, 1);
    EXPECT_EQ(storedJson()[0]["display_name"], "Guest");
    EXPECT_EQ(storedJson()[0]["rating"], 1);
    // A cut never splits an emoji into a lone surrogate.
    const QString emojiNote = QString(239, u'x') + QString::fromUtf8("\xF0\x9F\x8D\xB5");
    const auto emoji = runTask(guestbook.add({.placeName = "Kyoto", .note = emojiNote}));
    EXPECT_EQ(emoji.note, QString(239, u'x'));
    // Half a surrogate pair would not survive being stored as UTF-8, so equality after reading
    // back confirms the cut.
    EXPECT_EQ(runTask(guestbook.entriesFor("", "Kyoto"))[0], emoji);
}

// The first case has both fields blank and must report the place, which fixes the order of the
// checks.
TEST_F(AdventureGuestbookTest, AddRejectsBlankPlaceFirstThenBlankNote) {
    const std::tuple<const char*, const char*, QString> cases[] = {
        {"  ", "", AdventureGuestbookException::kNoDestination},
        {"  ", "note", AdventureGuestbookException::kNoDestination},
        {"Kyoto", " \n ", AdventureGuestbookException::kNoNote},
    };
    for (const auto& [placeName, note, message] : cases) {
        try {
            runTask(guestbook.add({.placeName = placeName, .note = note}));
            FAIL() << "added " << note;
        } catch (const AdventureGuestbookException& error) {
            EXPECT_EQ(error.message(), message);
        }
    }
    EXPECT_EQ(AdventureGuestbookException::kNoDestination, "Choose a destination first");
    EXPECT_EQ(AdventureGuestbookException::kNoNote, "Write a memory first");
    // Refused input must not reach the store at all.
    EXPECT_EQ(preferences.writeCount, 0);
}

// "Kyoto" typed with other case or spaces is the same place, but "Kyoto" chosen with an id has a
// key of its own and does not appear among the typed ones.
TEST_F(AdventureGuestbookTest, PlacesShareMemoriesByKey) {
    add("typed", "Kyoto");
    add("spaced", "  kyoto ");
    add("chosen", "Kyoto", "p1");
    add("other", "Lisbon");
    const auto byName = runTask(guestbook.entriesFor("", "KYOTO"));
    ASSERT_EQ(byName.size(), 2u);
    EXPECT_EQ(byName[0].note, "spaced");
    EXPECT_EQ(byName[1].note, "typed");
    // With an id given, the name plays no part in the lookup.
    const auto byId = runTask(guestbook.entriesFor("p1", "Somewhere else"));
    ASSERT_EQ(byId.size(), 1u);
    EXPECT_EQ(byId[0].placeKey, "place:p1");
}

// The limit is shared by all places, not counted for each. After 50 notes for Kyoto and 50 for
// Lisbon, the single one for Paris pushes out "note 1", which belonged to Lisbon.
TEST_F(AdventureGuestbookTest, KeepsTheNewestHundredOfAllPlaces) {
    for (int i = 1; i <= 100; ++i) {
        add(QStringLiteral("note %1").arg(i), i % 2 == 0 ? "Kyoto" : "Lisbon");
    }
    add("note 101", "Paris");
    const ordered_json stored = storedJson();
    ASSERT_EQ(stored.size(), 100u);
    EXPECT_EQ(stored.front()["note"], "note 101");
    EXPECT_EQ(stored.back()["note"], "note 2");
}

TEST_F(AdventureGuestbookTest, RepairsMalformedIdsOnReadAndRewrites) {
    // Right in form but not the digest of its entry, which shows that a well-formed id is kept and
    // not recomputed.
    const QString goodFormId = "adventure-note-v1-" + QString(64, u'0');
    // Four elements: one with a malformed id, one in order, a bare number, and a record with an
    // empty note. The last two are dropped.
    store(
        R"([{"id":"short","place_key":"name:kyoto","place_name":"Kyoto","note":"Tea","rating":4,)"
        R"("created_at":"2026-03-01T18:04:05.123Z"},)"
        R"({"id":")" +
        goodFormId.toStdString() +
        R"(","place_key":"name:kyoto","place_name":"Kyoto","display_name":"Bo","note":"Kept as is","rating":2,)"
        R"("created_at":"2026-03-01T18:00:00Z"},)"
        R"(7,{"id":"short","place_key":"name:kyoto","note":""}])");
    const auto entries = runTask(guestbook.entriesFor("", "Kyoto"));
    ASSERT_EQ(entries.size(), 2u);
    // The repaired id is computed with an empty display name; the entry shows Guest.
    const ordered_json digestFields = ordered_json::parse(
        R"({"place_key":"name:kyoto","place_name":"Kyoto","display_name":"","note":"Tea","rating":4,)"
        R"("created_at":"2026-03-01T18:04:05.123Z"})");
    EXPECT_EQ(entries[0].id, AdventureGuestbookService::stableEntryId(digestFields));
    EXPECT_EQ(entries[0].displayName, "Guest");
    EXPECT_EQ(entries[1].id, goodFormId);
    // Rewritten without the dropped elements; the next read writes nothing.
    const ordered_json stored = storedJson();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(QString::fromStdString(stored[0]["id"].get<std::string>()), entries[0].id);
    // Rewriting brings the time to the standard form, adding the milliseconds.
    EXPECT_EQ(stored[1]["created_at"], "2026-03-01T18:00:00.000Z");
    // A repair has to settle after one pass; otherwise every read would cost a write.
    const int writes = preferences.writeCount;
    EXPECT_EQ(runTask(guestbook.entriesFor("", "Kyoto")), entries);
    EXPECT_EQ(preferences.writeCount, writes);
}

// Covers text that is not JSON, an object instead of a list, a list without any record, and empty
// text. Reading leaves each of them as stored, and only the next add replaces it.
TEST_F(AdventureGuestbookTest, UndecodableStoresReadEmptyWithoutRewriting) {
    for (const char* text : {"not json", R"({"id":"x"})", "[1, 2]", ""}) {
        store(text);
        EXPECT_TRUE(runTask(guestbook.entriesFor("", "Kyoto")).empty()) << text;
    }
    EXPECT_EQ(preferences.writeCount, 0);
    store("not json");
    add("fresh");
    EXPECT_EQ(storedJson().size(), 1u);
}

// The note is 100000 arrays deep, enough to exhaust the stack of code that recurses once per
// level. The damage must stay within its own record.
TEST_F(AdventureGuestbookTest, ARecordHoldingATooDeepValueIsDroppedAndTheRestKept) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    store(R"([{"place_key":"name:kyoto","place_name":"Kyoto","note":)" + deep +
          R"(},{"place_key":"name:kyoto","place_name":"Kyoto","note":"Tea","rating":4,)"
          R"("created_at":"2026-03-01T18:04:05.123Z"}])");
    const auto entries = runTask(guestbook.entriesFor("", "Kyoto"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].note, "Tea");
    // The surviving record had no id, so the read has written the repaired list back without the
    // deep one.
    EXPECT_EQ(storedJson().size(), 1u);
}

TEST_F(AdventureGuestbookTest, TimesAtTheEndOfTheSpanReadBackAndBeyondItAreRefused) {
    // A clock past year 9999 writes the last time there is, which reads back.
    now = kLastHistoryTime + 1h;
    add("late");
    EXPECT_EQ(runTask(guestbook.entriesFor("", "Kyoto"))[0].createdAt, kLastHistoryTime);
    EXPECT_EQ(storedJson()[0]["created_at"], "9999-12-31T23:59:59.999999Z");
    // An offset past the last year is not a time at all.
    ordered_json stored = storedJson();
    // In UTC this is 00:59:59 on the first day of year 10000, out of range. The entry is still
    // returned, with the default time in place of the unreadable one.
    stored[0]["created_at"] = "9999-12-31T23:59:59-01:00";
    store(stored.dump());
    EXPECT_EQ(runTask(guestbook.entriesFor("", "Kyoto"))[0].createdAt, AdventureTime{});
}

// The list holds `second`, `first` and then the copy of `first`. Removal must go through the whole
// list and not stop at the first match.
TEST_F(AdventureGuestbookTest, RemoveDropsEveryEntryWithTheId) {
    const auto first = add("first");
    const auto second = add("second");
    ordered_json list = storedJson();
    list.push_back(list[1]); // a duplicate of `first`
    store(list.dump());
    runTask(guestbook.remove(first.id));
    const auto left = runTask(guestbook.entriesFor("", "Kyoto"));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], second);
}

TEST_F(AdventureGuestbookTest, StoreFailuresNeverCostStoredMemories) {
    const auto kept = add("kept");
    const auto before = preferences.values;
    preferences.failReads = true;
    // A failed read must not pass for an empty guestbook: add would then write a list with just
    // the new entry over everything stored.
    EXPECT_THROW(add("lost"), ChannelFailure);
    EXPECT_THROW(runTask(guestbook.remove(kept.id)), ChannelFailure);
    EXPECT_EQ(preferences.values, before);
    preferences.failReads = false;

    // A repair that cannot be saved still shows the entries.
    store(R"([{"id":"short","place_key":"name:kyoto","note":"Tea"}])");
    // Here the read works and only saving the repaired id fails. The reader gets the repaired
    // entries and no exception.
    preferences.failWrites = true;
    const auto entries = runTask(guestbook.entriesFor("", "Kyoto"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(AdventureGuestbookService::isValidEntryId(entries[0].id));
}

TEST_F(AdventureGuestbookTest, OverlappingOperationsKeepEachOther) {
    store(R"([{"id":"short","place_key":"name:kyoto","note":"old"}])");
    // All three operations are started before any is awaited. If they ran interleaved, both adds
    // could begin from the same one-entry list, and the later write would erase the other's note.
    auto read = guestbook.entriesFor("", "Kyoto"); // repairs and writes
    // The clock does not move between the two adds, so their order in the list comes from the
    // order of the calls, not from their times.
    auto first = guestbook.add({.placeName = "Kyoto", .note = "one"});
    auto second = guestbook.add({.placeName = "Kyoto", .note = "two"});
    // The read was started first, so it sees just the old entry.
    EXPECT_EQ(runTask(std::move(read)).size(), 1u);
    runTask(std::move(first));
    runTask(std::move(second));
    const auto entries = runTask(guestbook.entriesFor("", "Kyoto"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].note, "two");
    EXPECT_EQ(entries[1].note, "one");
    EXPECT_EQ(entries[2].note, "old");
}

// Stars are repeated once per rating point, and dates are month/day/year without leading zeros.
// The day is taken in UTC, so the same memory shows the same date in every time zone.
TEST(AdventureGuestbookText, BuildsTheSheetAndShareTexts) {
    using namespace adventure_guestbook_text;
    AdventureGuestbookEntry entry;
    entry.displayName = "Ana";
    entry.rating = 3;
    entry.createdAt = sys_days{2026y / 3 / 1} + 23h + 59min; // still March 1st in UTC
    EXPECT_EQ(cardTitle(entry), QString::fromUtf8("Ana  \u2605\u2605\u2605"));
    EXPECT_EQ(shareDetail("Kyoto", 2), QString::fromUtf8("Kyoto \u00B7 \u2605\u2605"));
    EXPECT_EQ(shareStatistic(entry), QString::fromUtf8("Ana \u00B7 3/1/2026"));
    entry.createdAt = sys_days{2025y / 12 / 31};
    EXPECT_EQ(shareStatistic(entry), QString::fromUtf8("Ana \u00B7 12/31/2025"));
    // One star takes the singular.
    EXPECT_EQ(starTooltip(1), "1 star");
    EXPECT_EQ(starTooltip(5), "5 stars");
}

} // namespace
} // namespace velmora
