/*
 * Pins down how decision history is identified, encoded, repaired and stored. The first half calls
 * pure functions: digest ids, canonical JSON, timestamps in both directions and the decoding of
 * stored text. The HistoryServiceTest fixture then drives the service with a settable clock and
 * fake preferences, and compares the JSON kept under one key. An id is derived from the entry's
 * own fields, so tests can recompute it, and the coin digest from the id table turns up again in
 * the decoding table and in the first stored entry.
 */
#include "app/platform/bounded_json.h"
#include "app/platform/channel_failure.h"
#include "app/services/history_canonical_json.h"
#include "app/services/history_service.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"

#include <QCborValue>

#include <algorithm>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace std::chrono;
using nlohmann::ordered_json;
using testing::FakePreferences;
using testing::runTask;

// Adds the parts up without checking their range, so a second of 60 would carry into the next
// minute.
HistoryTime at(int y, unsigned mo, unsigned d, int h, int mi, int s, int us) {
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s} + microseconds{us};
}

// Digests computed outside the program with `printf '%s' '<json>' | sha256sum`.
TEST(HistoryEntryId, MatchesIndependentlyComputedDigests) {
    struct Case {
        const char* json;
        const char* digest;
    };
    const Case cases[] = {
        {R"({"type":"coin","result":"HEADS","timestamp":"2025-03-07T18:04:09.123456Z"})",
         "afee3b6997a1f6ac42289cd92f41cf435e004db0052e5e24adb20ca8c7035b23"},
        {R"({"type":"wheel","result":"Pizza 🍕","timestamp":"2025-03-07T18:04:09.120Z",)"
         R"("options":["Pizza 🍕","Ramen \"hot\"","tab\there\u0001 back\\slash"]})",
         "8cd2794e4a957e4199248a269a51095fbc2dfef0c94b978d4a5a3aee4e2027c4"},
        {R"({"type":"duel","result":"Ana","timestamp":"2026-01-01T00:00:00.000Z","options":[]})",
         "1959eaa697830e9504b874ad1e40c7e45dc33ec11629a7e580c360c4cd6cb0f3"},
        // Missing fields count as empty strings.
        {R"({})", "82f547c622f24ca2bdf97e0162953402ec668ceb6fb5fd3906878ed4e64d8f6e"},
    };
    for (const Case& c : cases) {
        ordered_json fields = ordered_json::parse(c.json);
        EXPECT_EQ(HistoryEntry::computeId(fields),
                  QStringLiteral("history-v1-") + QLatin1String(c.digest))
            << c.json;
        // The stored id and any extra keys never change the digest.
        fields["id"] = "history-v1-stale";
        fields["note"] = 7;
        EXPECT_EQ(HistoryEntry::computeId(fields),
                  QStringLiteral("history-v1-") + QLatin1String(c.digest));
    }
}

TEST(HistoryEntryId, NonStringValuesEnterAsTheirTextForm) {
    // Equal digests mean that the JSON type is lost on the way in: 1 and "1" give the same id.
    const auto numbers =
        ordered_json::parse(R"({"type":"t","result":"r","timestamp":"x","options":[1,true,null]})");
    const auto texts = ordered_json::parse(
        R"({"type":"t","result":"r","timestamp":"x","options":["1","true","null"]})");
    EXPECT_EQ(HistoryEntry::computeId(numbers), HistoryEntry::computeId(texts));
    // A non-list "options" stays out of the digest.
    const auto scalar =
        ordered_json::parse(R"({"type":"t","result":"r","timestamp":"x","options":"a"})");
    const auto none = ordered_json::parse(R"({"type":"t","result":"r","timestamp":"x"})");
    EXPECT_EQ(HistoryEntry::computeId(scalar), HistoryEntry::computeId(none));
}

TEST(CanonicalJson, EscapesOnlyQuoteBackslashAndControls) {
    ordered_json value = ordered_json::object();
    value["k"] = "\"\\/\b\t\n\f\r\x01\x1f\x7f é😀";
    value["list"] = ordered_json::array({"a", ordered_json::array()});
    EXPECT_EQ(canonicalJson(value), std::string(R"({"k":"\"\\/\b\t\n\f\r\u0001\u001f)") +
                                        "\x7f é😀\"" + R"(,"list":["a",[]]})");
}

TEST(HistoryTimestamp, FormatsMillisecondsAndMicrosecondsOnlyWhenPresent) {
    // The fraction has six digits unless the last three are zero: 123456 stays whole, 123000
    // shrinks to .123, 0 becomes .000 and 7 becomes .000007.
    EXPECT_EQ(formatHistoryTimestamp(at(2025, 3, 7, 18, 4, 9, 123456)),
              QStringLiteral("2025-03-07T18:04:09.123456Z"));
    EXPECT_EQ(formatHistoryTimestamp(at(2025, 3, 7, 18, 4, 9, 123000)),
              QStringLiteral("2025-03-07T18:04:09.123Z"));
    EXPECT_EQ(formatHistoryTimestamp(at(2025, 3, 7, 18, 4, 9, 0)),
              QStringLiteral("2025-03-07T18:04:09.000Z"));
    EXPECT_EQ(formatHistoryTimestamp(at(1999, 12, 31, 23, 59, 59, 7)),
              QStringLiteral("1999-12-31T23:59:59.000007Z"));
}

TEST(HistoryTimestamp, ParsesIsoDateTimesAndRejectsTheRest) {
    struct Case {
        const char* text;
        std::optional<HistoryTime> expected;
    };
    // A seventh fraction digit is cut, not rounded, so .1234567 gives 123456 microseconds, and
    // ",5" gives 500000. An offset is taken off to reach UTC: 18:04:09+01:30 becomes 16:34:09 and
    // 18:04:09-0200 becomes 20:04:09. A stamp without a zone is read as UTC. Among the refused
    // texts are a leap day in a common year, hour 24, a point with no digits after it and trailing
    // text.
    const Case cases[] = {
        {"2025-03-07T18:04:09.123456Z", at(2025, 3, 7, 18, 4, 9, 123456)},
        {"2025-03-07T18:04:09.1234567Z", at(2025, 3, 7, 18, 4, 9, 123456)},
        {"2025-03-07T18:04:09Z", at(2025, 3, 7, 18, 4, 9, 0)},
        {"2025-03-07 18:04", at(2025, 3, 7, 18, 4, 0, 0)},
        {"20250307T180409,5", at(2025, 3, 7, 18, 4, 9, 500000)},
        {"2025-03-07T18:04:09+01:30", at(2025, 3, 7, 16, 34, 9, 0)},
        {"2025-03-07T18:04:09-0200", at(2025, 3, 7, 20, 4, 9, 0)},
        {"2025-03-07", at(2025, 3, 7, 0, 0, 0, 0)},
        {"2024-02-29T00:00:00Z", at(2024, 2, 29, 0, 0, 0, 0)},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
        {"2025-02-29T00:00:00Z", std::nullopt},
        {"2025-13-01T00:00:00Z", std::nullopt},
        {"2025-03-07T24:00:00Z", std::nullopt},
        {"2025-03-07T18:60:00Z", std::nullopt},
        {"2025-03-07T18:04:09.Z", std::nullopt},
        {"2025-03-07T18:04:09Zjunk", std::nullopt},
        {"2025-03-07T", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseHistoryTimestamp(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

TEST(DecodeHistory, RepairTable) {
    // Carries the digest that matches its fields, so it must pass through without counting as a
    // repair.
    const std::string good =
        R"({"type":"coin","result":"HEADS","timestamp":"2025-03-07T18:04:09.123456Z",)"
        R"("id":"history-v1-afee3b6997a1f6ac42289cd92f41cf435e004db0052e5e24adb20ca8c7035b23"})";
    struct Case {
        const char* name;
        std::string stored;
        std::size_t kept;
        // True only when an id was added or replaced. Dropping elements does not set it, so rows
        // that lose everything still expect false.
        bool repaired;
    };
    const Case cases[] = {
        {"not JSON", "{oops", 0, false},
        {"object, not array", R"({"type":"coin"})", 0, false},
        {"valid", "[" + good + "]", 1, false},
        {"non-object elements skipped, no write", "[1,\"x\",null,[]," + good + "]", 1, false},
        {"empty type", R"([{"type":"","result":"r","timestamp":"2025-03-07T18:04:09Z"}])", 0,
         false},
        {"empty result", R"([{"type":"t","result":"","timestamp":"2025-03-07T18:04:09Z"}])", 0,
         false},
        {"numeric result", R"([{"type":"t","result":5,"timestamp":"2025-03-07T18:04:09Z"}])", 0,
         false},
        {"word timestamp", R"([{"type":"t","result":"r","timestamp":"soon"}])", 0, false},
        {"missing timestamp", R"([{"type":"t","result":"r"}])", 0, false},
        {"missing id", R"([{"type":"t","result":"r","timestamp":"2025-03-07T18:04:09Z"}])", 1,
         true},
        {"wrong id", R"([{"type":"t","result":"r","timestamp":"2025-03-07T18:04:09Z","id":"x"}])",
         1, true},
        {"numeric id", R"([{"type":"t","result":"r","timestamp":"2025-03-07T18:04:09Z","id":1}])",
         1, true},
    };
    for (const Case& c : cases) {
        const DecodedHistory decoded = decodeHistory(c.stored);
        EXPECT_EQ(decoded.entries.size(), c.kept) << c.name;
        EXPECT_EQ(decoded.repaired, c.repaired) << c.name;
        // Whatever id was stored, an entry that comes out of decoding carries the one computed
        // from its fields.
        for (const auto& entry : decoded.entries) {
            EXPECT_EQ(entry.id(), HistoryEntry::computeId(entry.fields())) << c.name;
        }
    }
}

TEST(DecodeHistory, RepairedIdKeepsItsPlaceAndExtraKeysSurvive) {
    // The first entry has a wrong id between type and result, the second has none, so both ways of
    // repairing an id are covered.
    const auto decoded = decodeHistory(
        R"([{"type":"t","id":"x","result":"r","timestamp":"2025-03-07T18:04:09Z","extra":{"a":1}},)"
        R"({"type":"u","result":"r","timestamp":"2025-03-07T18:04:09Z","options":[]}])");
    ASSERT_EQ(decoded.entries.size(), 2u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : decoded.entries[0].fields().items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "id", "result", "timestamp", "extra"}));
    EXPECT_EQ(decoded.entries[0].fields()["extra"]["a"], 1);
    // Appended last when there was none; an empty option list stays.
    EXPECT_EQ(decoded.entries[1].fields().items().begin().key(), "type");
    EXPECT_EQ(std::prev(decoded.entries[1].fields().end()).key(), "id");
    EXPECT_EQ(decoded.entries[1].options(), QStringList());
}

// `depth` arrays around a number, as damage or a hostile writer might leave it.
std::string nested(int depth) {
    return std::string(std::size_t(depth), '[') + "1" + std::string(std::size_t(depth), ']');
}

TEST(DecodeHistory, AnEntryHoldingATooDeepValueIsDroppedAndTheRestKept) {
    // Left without its closing brace so that an options value can be appended before the object is
    // closed.
    const std::string entry = R"({"type":"coin","result":"HEADS","timestamp":"2025-03-07T18:04:09Z")";
    for (const int depth : {kMaxJsonDepth, 100000}) {
        // Three elements go in: a coin entry with too deep options, a plain coin entry and a bare
        // deep array. Only the plain one may come out, and the depth of 100000 would expose a
        // decoder that recurses once per level.
        const DecodedHistory decoded = decodeHistory("[" + entry + R"(,"options":)" + nested(depth) +
                                                     "}," + entry + "}," + nested(depth) + "]");
        ASSERT_EQ(decoded.entries.size(), 1u) << depth;
        // Having no options shows that the survivor is the plain entry, not the damaged one with
        // its options stripped.
        EXPECT_FALSE(decoded.entries[0].options()) << depth;
    }
    // Just under the bound is an ordinary value.
    const DecodedHistory shallow =
        decodeHistory("[" + entry + R"(,"options":)" + nested(kMaxJsonDepth - 2) + "}]");
    ASSERT_EQ(shallow.entries.size(), 1u);
    // The outer array and the entry object take two levels, which is why the options were built
    // with kMaxJsonDepth - 2. The size is 1 at any depth, because each array holds just one
    // element.
    EXPECT_EQ(shallow.entries[0].options()->size(), 1);
}

TEST(CanonicalJson, WritesAValueOfAnyDepthWithoutRecursing) {
    ordered_json value = ordered_json::array();
    // Points at the innermost value. Even steps append an object to an array, odd steps put an
    // array under "k" in that object. No container gets a second child, so nothing moves and the
    // pointer stays valid.
    ordered_json* inner = &value;
    for (int i = 0; i < 200000; ++i) {
        inner = i % 2 == 0 ? &inner->emplace_back(ordered_json::object())
                           : &((*inner)["k"] = ordered_json::array());
    }
    const std::string text = canonicalJson(value);
    EXPECT_EQ(text.substr(0, 13), R"([{"k":[{"k":[)");
    // 200000 steps make 100000 objects, which with the outermost array leaves 100001 arrays. An
    // array adds its 2 brackets and an object the 6 characters of {"k":}, so the text has 200002 +
    // 600000 = 800002 characters.
    EXPECT_EQ(text.size(), 100001u * 2 + 100000u * 6);
    EXPECT_EQ(std::count(text.begin(), text.end(), '['), std::count(text.begin(), text.end(), ']'));
    // Keys keep their insertion order, "b" before "a", and no spaces are written.
    EXPECT_EQ(canonicalJson(ordered_json::parse(R"({"b":[1,{"a":"x"},[]],"a":null})")),
              R"({"b":[1,{"a":"x"},[]],"a":null})");
}

TEST(HistoryTimestamp, ParserAndFormatterShareOneSpan) {
    // Every time the formatter can be given reads back; the ends are exact.
    for (const HistoryTime time : {kFirstHistoryTime, kLastHistoryTime, at(1970, 1, 1, 0, 0, 0, 0)}) {
        EXPECT_EQ(parseHistoryTimestamp(formatHistoryTimestamp(time)), time);
    }
    EXPECT_EQ(formatHistoryTimestamp(kLastHistoryTime), QStringLiteral("9999-12-31T23:59:59.999999Z"));
    EXPECT_EQ(formatHistoryTimestamp(kFirstHistoryTime), QStringLiteral("0000-01-01T00:00:00.000Z"));
    // Outside the span the nearest end is written, never a year the parser refuses.
    EXPECT_EQ(formatHistoryTimestamp(kLastHistoryTime + hours{48}), formatHistoryTimestamp(kLastHistoryTime));
    // The result is clamped to the end of the span, not wrapped or left empty.
    EXPECT_EQ(formatHistoryTimestamp(kFirstHistoryTime - hours{48}), formatHistoryTimestamp(kFirstHistoryTime));
    // An offset that carries a stamp across either end is refused.
    for (const char* text : {"9999-12-31T23:59:59-00:01", "9999-12-31T23:00-23:59",
                             "0000-01-01T00:00:00+00:01", "0000-01-01T00:00+2359"}) {
        // For example, 23:59:59-00:01 on the last day is 00:00:59 UTC in year 10000, and
        // 00:00+2359 on the first day falls in the year before 0000.
        EXPECT_EQ(parseHistoryTimestamp(QString::fromLatin1(text)), std::nullopt) << text;
    }
    // The same kind of offset is fine while the UTC result stays inside: 23:59:59 less one minute
    // is 23:58:59, and 00:01 less one minute lands exactly on the first allowed time.
    EXPECT_EQ(parseHistoryTimestamp(u"9999-12-31T23:59:59+00:01"), at(9999, 12, 31, 23, 58, 59, 0));
    EXPECT_EQ(parseHistoryTimestamp(u"0000-01-01T00:01+00:01"), at(0, 1, 1, 0, 0, 0, 0));
}

// Gives each test its own store, clock and service. The clock lambda reads now through this, so
// assigning to now changes the timestamp of entries added later. Members are built in declaration
// order, so prefs and now exist before service and outlive it.
class HistoryServiceTest : public ::testing::Test {
protected:
    HistoryServiceTest() : service([this] { return now; }) {}

    // Looks into the fake's map directly, so it still works while failReads is set.
    QString stored() const { return prefs.values.value(HistoryService::kEntriesKey).toString(); }
    // Needs stored text that is valid JSON, since parse throws on anything else.
    ordered_json storedJson() const { return ordered_json::parse(stored().toStdString()); }

    // Builds entries r0, r1 and so on, one second apart, with r0 at the front. Their ids are
    // correct, so reading them calls for no repair.
    static std::string entriesJson(int count, int firstSecond = 0) {
        auto array = ordered_json::array();
        for (int i = 0; i < count; ++i) {
            ordered_json fields = ordered_json::object();
            fields["type"] = "coin";
            fields["result"] = "r" + std::to_string(i);
            fields["timestamp"] =
                formatHistoryTimestamp(at(2025, 1, 1, 0, 0, firstSecond + i, 0)).toStdString();
            fields["id"] = HistoryEntry::computeId(fields).toStdString();
            array.push_back(fields);
        }
        return array.dump();
    }

    FakePreferences prefs;
    HistoryTime now = at(2025, 3, 7, 18, 4, 9, 123456);
    HistoryService service;
};

TEST_F(HistoryServiceTest, FirstEntryIsStoredWithKeyOrderAndKnownId) {
    EXPECT_TRUE(runTask(service.getEntries()).empty());
    runTask(service.addEntry(QStringLiteral("coin"), QStringLiteral("HEADS")));
    EXPECT_EQ(
        stored().toStdString(),
        R"([{"type":"coin","result":"HEADS","timestamp":"2025-03-07T18:04:09.123456Z",)"
        R"("id":"history-v1-afee3b6997a1f6ac42289cd92f41cf435e004db0052e5e24adb20ca8c7035b23"}])");
}

TEST_F(HistoryServiceTest, OptionsComeBeforeTheIdAndAnEmptyListIsKept) {
    // Midnight with no microseconds is formatted with .000Z, the very timestamp behind the known
    // duel digest.
    now = at(2026, 1, 1, 0, 0, 0, 0);
    runTask(service.addEntry(QStringLiteral("duel"), QStringLiteral("Ana"), QStringList()));
    const auto entries = runTask(service.getEntries());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].options(), QStringList());
    EXPECT_EQ(entries[0].id(),
              QStringLiteral(
                  "history-v1-1959eaa697830e9504b874ad1e40c7e45dc33ec11629a7e580c360c4cd6cb0f3"));
    // id closes the object even when options are present, so options must be added before it.
    EXPECT_EQ(std::prev(storedJson()[0].end()).key(), "id");
}

TEST_F(HistoryServiceTest, UnreadableTextIsLeftAloneThenReplaced) {
    // The second pass overwrites the entry left by the first, and writeCount is reset because that
    // pass's add has written.
    for (const char* text : {"not json", R"({"an":"object"})"}) {
        prefs.values[HistoryService::kEntriesKey] = QString::fromUtf8(text);
        prefs.writeCount = 0;
        EXPECT_TRUE(runTask(service.getEntries()).empty());
        EXPECT_EQ(prefs.writeCount, 0);
        EXPECT_EQ(stored(), QString::fromUtf8(text));
        runTask(service.addEntry(QStringLiteral("coin"), QStringLiteral("TAILS")));
        // The add treats unreadable text as an empty history, so the new entry replaces it and
        // stands alone.
        EXPECT_EQ(storedJson().size(), 1u);
    }
}

TEST_F(HistoryServiceTest, RepairIsWrittenOnceAndDropsSkippedElements) {
    // The write expected below is due to the coin entry's missing id. The number and the entry
    // with an empty type would be skipped without a write, but they vanish from the store once the
    // repaired list is saved.
    prefs.values[HistoryService::kEntriesKey] = QString::fromStdString(
        R"([{"type":"coin","result":"HEADS","timestamp":"2025-03-07T18:04:09Z"},42,)"
        R"({"type":"","result":"x","timestamp":"2025-03-07T18:04:09Z"}])");
    const auto first = runTask(service.getEntries());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(prefs.writeCount, 1);
    EXPECT_EQ(storedJson().size(), 1u);
    EXPECT_EQ(QString::fromStdString(storedJson()[0]["id"].get<std::string>()), first[0].id());
    // The second read finds correct ids and has nothing left to repair, so the write count stays
    // at 1.
    EXPECT_EQ(runTask(service.getEntries()), first);
    EXPECT_EQ(prefs.writeCount, 1);
}

TEST_F(HistoryServiceTest, SixtyValidEntriesReadAsFiftyWithoutWriting) {
    prefs.values[HistoryService::kEntriesKey] = QString::fromStdString(entriesJson(60));
    const auto entries = runTask(service.getEntries());
    ASSERT_EQ(entries.size(), 50u);
    // The cut keeps the front of the list, so r0 to r49 remain and r50 to r59 are left out.
    EXPECT_EQ(entries.back().result(), QStringLiteral("r49"));
    // The limit is applied to the result only; the store still holds all sixty until the next
    // change.
    EXPECT_EQ(prefs.writeCount, 0);
    runTask(service.addEntry(QStringLiteral("coin"), QStringLiteral("new")));
    const auto after = storedJson();
    ASSERT_EQ(after.size(), 50u);
    EXPECT_EQ(after[0]["result"], "new");
    // The new entry goes in front and 49 old ones follow, r0 to r48, so r49 drops out as well.
    EXPECT_EQ(after[49]["result"], "r48");
}

TEST_F(HistoryServiceTest, FailedReadFailsTheAddAndKeepsTheHistory) {
    prefs.values[HistoryService::kEntriesKey] = QString::fromStdString(entriesJson(3));
    const QString before = stored();
    prefs.failReads = true;
    // An add reads the list before writing it back. If it took a failed read for an empty history,
    // it would replace the three stored entries with one.
    EXPECT_THROW(runTask(service.addEntry(QStringLiteral("coin"), QStringLiteral("HEADS"))),
                 ChannelFailure);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(runTask(service.getEntries()).empty()); // reading itself never fails
    prefs.failReads = false;
    // The failure is not remembered: once reads work again, all three entries are back.
    EXPECT_EQ(runTask(service.getEntries()).size(), 3u);
}

TEST_F(HistoryServiceTest, FailedWritesReachTheCaller) {
    prefs.failWrites = true;
    EXPECT_THROW(runTask(service.addEntry(QStringLiteral("coin"), QStringLiteral("HEADS"))),
                 ChannelFailure);
    EXPECT_THROW(runTask(service.clear()), ChannelFailure);
}

TEST_F(HistoryServiceTest, RepairThatCannotBeStoredIsShownAndStoredWithTheNextChange) {
    const QString unrepaired = QStringLiteral(
        R"([{"type":"coin","result":"HEADS","timestamp":"2025-03-07T18:04:09Z"},)"
        R"({"type":"dice","result":"7","timestamp":"2025-03-07T18:05:00Z","id":"wrong"}])");
    prefs.values[HistoryService::kEntriesKey] = unrepaired;
    prefs.failWrites = true;
    // A failed repair write is swallowed here, unlike one in addEntry or clear, and the repaired
    // entries are returned all the same.
    const auto shown = runTask(service.getEntries());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].result(), QStringLiteral("7"));
    EXPECT_TRUE(shown[0].id().startsWith(QStringLiteral("history-v1-")));
    EXPECT_EQ(stored(), unrepaired) << "nothing stored is lost";

    // A change that cannot be written fails and leaves the store alone...
    EXPECT_THROW(runTask(service.addEntry(QStringLiteral("coin"), QStringLiteral("TAILS"))),
                 ChannelFailure);
    EXPECT_EQ(stored(), unrepaired);
    // ...and the next one that can stores the repair along with it.
    prefs.failWrites = false;
    runTask(service.addEntry(QStringLiteral("coin"), QStringLiteral("TAILS")));
    const auto json = storedJson();
    ASSERT_EQ(json.size(), 3u);
    // The new entry takes index 0, so the repaired ones move to 1 and 2, with the ids that were
    // already shown.
    EXPECT_EQ(QString::fromStdString(json[1]["id"].get<std::string>()), shown[0].id());
    EXPECT_EQ(QString::fromStdString(json[2]["id"].get<std::string>()), shown[1].id());
}

TEST_F(HistoryServiceTest, OverlappingWritesKeepEveryEntry) {
    prefs.values[HistoryService::kEntriesKey] = QString::fromStdString(entriesJson(2));
    // All three adds are started before any is awaited. Each one reads the list, changes it and
    // writes it back, so unless they take turns, several could start from the same two entries and
    // the last write would lose the others.
    auto a = service.addEntry(QStringLiteral("coin"), QStringLiteral("A"));
    auto b = service.addEntry(QStringLiteral("dice"), QStringLiteral("B"),
                              QStringList{QStringLiteral("1")});
    auto c = service.addEntry(QStringLiteral("wheel"), QStringLiteral("C"));
    runTask(std::move(a));
    runTask(std::move(b));
    runTask(std::move(c));
    const auto entries = runTask(service.getEntries());
    ASSERT_EQ(entries.size(), 5u);
    // The newest entry comes first, following the order of the calls. Two stored and three added
    // make five.
    EXPECT_EQ(entries[0].result(), QStringLiteral("C"));
    EXPECT_EQ(entries[1].result(), QStringLiteral("B"));
    EXPECT_EQ(entries[2].result(), QStringLiteral("A"));

    // A clear queued behind an add wins; an add queued behind the clear starts afresh.
    auto add = service.addEntry(QStringLiteral("coin"), QStringLiteral("D"));
    auto cleared = service.clear();
    auto last = service.addEntry(QStringLiteral("coin"), QStringLiteral("E"));
    runTask(std::move(add));
    runTask(std::move(cleared));
    runTask(std::move(last));
    const auto final = runTask(service.getEntries());
    // D is added and then cleared, and E starts from the empty list, so the calls took effect in
    // the order they were made.
    ASSERT_EQ(final.size(), 1u);
    EXPECT_EQ(final[0].result(), QStringLiteral("E"));
}

TEST_F(HistoryServiceTest, AFailedWriterDoesNotBlockTheNextOne) {
    prefs.failWrites = true;
    auto failing = service.addEntry(QStringLiteral("coin"), QStringLiteral("A"));
    // The exception must also give up the writer's turn, or the add of B below would wait forever.
    EXPECT_THROW(runTask(std::move(failing)), ChannelFailure);
    prefs.failWrites = false;
    runTask(service.addEntry(QStringLiteral("coin"), QStringLiteral("B")));
    // Only B is there; the entry whose write failed is not carried over to the next one.
    EXPECT_EQ(runTask(service.getEntries()).size(), 1u);
}

TEST_F(HistoryServiceTest, EqualDecisionsInOneMicrosecondAreBothKept) {
    runTask(service.addEntry(QStringLiteral("coin"), QStringLiteral("HEADS")));
    // The clock stands still between the two calls, so both entries have equal fields and
    // therefore equal ids. Nothing removes the duplicate, which means an id does not single out
    // one entry and code that looks entries up by id must allow for several.
    runTask(service.addEntry(QStringLiteral("coin"), QStringLiteral("HEADS")));
    const auto entries = runTask(service.getEntries());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id(), entries[1].id());
}

} // namespace
} // namespace velmora
