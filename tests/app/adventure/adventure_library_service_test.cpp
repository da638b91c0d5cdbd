#include "app/adventure/adventure_library_service.h"
#include "app/platform/channel_failure.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"

#include <QCborValue>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace std::chrono;
using nlohmann::ordered_json;
using testing::FakePreferences;
using testing::runTask;

class AdventureLibraryTest : public ::testing::Test {
protected:
    AdventureTime now = sys_days{2026y / 3 / 1} + 18h + 4min + 5s + 123ms;
    FakePreferences preferences;
    AdventureLibraryService library{[this] { return now; }};

    QString stored(const QString& key) const { return preferences.values.value(key).toString(); }
    ordered_json storedJson(const QString& key) const {
        return ordered_json::parse(stored(key).toStdString());
    }
    QStringList recentNames() {
        QStringList names;
        for (const AdventureDestination& destination : runTask(library.recentDestinations())) {
            names << destination.name;
        }
        return names;
    }
    static NearbyAdventurePlace place(const QString& id,
                                      const QString& label = QStringLiteral("Spot")) {
        NearbyAdventurePlace p;
        p.placeId = id;
        p.label = label;
        return p;
    }
    QStringList favoriteIds() {
        QStringList ids;
        for (const NearbyAdventurePlace& p : runTask(library.favorites())) {
            ids << p.placeId;
        }
        return ids;
    }
};

TEST_F(AdventureLibraryTest, StoresDestinationsNewestFirstInTheirJsonForm) {
    runTask(library.rememberDestination("  Kyoto ", ""));
    now += 1s + 456us;
    runTask(library.rememberDestination("Lisbon", " p9 "));
    EXPECT_EQ(stored(AdventureLibraryService::Keys::recentDestinations).toStdString(),
              R"([{"place_id":"p9","name":"Lisbon","visited_at":"2026-03-01T18:04:06.123456Z"},)"
              R"({"place_id":"","name":"Kyoto","visited_at":"2026-03-01T18:04:05.123Z"}])");
    const auto recent = runTask(library.recentDestinations());
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0], (AdventureDestination{"p9", "Lisbon", now}));
}

TEST_F(AdventureLibraryTest, TypedDestinationsAreKeyedByTheirTrimmedLowerCasedName) {
    runTask(library.rememberDestination("Kyoto", ""));
    runTask(library.rememberDestination("kyoto ", ""));
    EXPECT_EQ(recentNames(), QStringList({"kyoto"}));
    runTask(library.rememberDestination("New  York", ""));
    runTask(library.rememberDestination("New York", ""));
    EXPECT_EQ(recentNames(), QStringList({"New York", "New  York", "kyoto"}));
}

TEST_F(AdventureLibraryTest, ChosenPlacesAreKeyedByTheirId) {
    runTask(library.rememberDestination("Old name", "p1"));
    runTask(library.rememberDestination("Kyoto", ""));
    runTask(library.rememberDestination("Kyoto", "p1"));
    const auto recent = runTask(library.recentDestinations());
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].placeId, "p1");
    EXPECT_EQ(recent[1].placeId, ""); // the typed Kyoto stays
    EXPECT_EQ(recent[1].name, "Kyoto");
}

TEST_F(AdventureLibraryTest, KeepsSixDestinationsAndIgnoresBlankNames) {
    for (int i = 1; i <= 7; ++i) {
        runTask(library.rememberDestination(QStringLiteral("City %1").arg(i), ""));
    }
    EXPECT_EQ(recentNames(),
              QStringList({"City 7", "City 6", "City 5", "City 4", "City 3", "City 2"}));
    const int writes = preferences.writeCount;
    runTask(library.rememberDestination("   ", "p1"));
    EXPECT_EQ(preferences.writeCount, writes);
}

TEST_F(AdventureLibraryTest, ReadsStoredListsLenientlyWithoutRewriting) {
    const QString key = AdventureLibraryService::Keys::recentDestinations;
    const std::pair<const char*, QStringList> cases[] = {
        {"", {}},
        {"not json", {}},
        {R"({"name":"Kyoto"})", {}},
        {R"([1, "x", null, {"name":"  "}, {"name":"Kyoto","visited_at":"yesterday"}, {"name":7}])",
         {"Kyoto", "7"}},
    };
    for (const auto& [text, names] : cases) {
        preferences.values[key] = QString::fromUtf8(text);
        EXPECT_EQ(recentNames(), names) << text;
    }
    EXPECT_EQ(runTask(library.recentDestinations())[0].visitedAt, AdventureTime{});
    EXPECT_EQ(preferences.writeCount, 0);
    // A value of another type reads as nothing.
    preferences.values[key] = QCborValue(12);
    EXPECT_TRUE(recentNames().isEmpty());
}

TEST_F(AdventureLibraryTest, ADestinationHoldingATooDeepValueIsSkipped) {
    std::string objects;
    for (int i = 0; i < 100000; ++i) {
        objects += R"({"a":)";
    }
    objects += "1" + std::string(100000, '}');
    preferences.values[AdventureLibraryService::Keys::recentDestinations] = QString::fromStdString(
        R"([{"name":"Deep","visited_at":)" + objects + R"(},{"name":"Kyoto"}])");
    EXPECT_EQ(recentNames(), QStringList{"Kyoto"});
}

TEST_F(AdventureLibraryTest, ToggleSavesAtTheFrontAndUnsavesEveryCopy) {
    EXPECT_TRUE(runTask(library.toggleFavorite(place("a"))));
    EXPECT_TRUE(runTask(library.toggleFavorite(place("b"))));
    EXPECT_EQ(favoriteIds(), QStringList({"b", "a"}));
    EXPECT_FALSE(runTask(library.toggleFavorite(place("a"))));
    EXPECT_TRUE(runTask(library.toggleFavorite(place("a", "New label"))));
    EXPECT_EQ(favoriteIds(), QStringList({"a", "b"}));
    EXPECT_EQ(runTask(library.favorites())[0].label, "New label");

    preferences.values[AdventureLibraryService::Keys::favoritePlaces] =
        QStringLiteral(R"([{"place_id":"x","label":"X"},{"place_id":"y","label":""},)"
                       R"({"place_id":"x","label":"X again"},{"label":"no id"}])");
    EXPECT_EQ(favoriteIds(), QStringList({"x", "x"}));
    EXPECT_FALSE(runTask(library.toggleFavorite(place("x"))));
    EXPECT_EQ(stored(AdventureLibraryService::Keys::favoritePlaces), "[]");
}

TEST_F(AdventureLibraryTest, ToggleWithoutAPlaceIdStoresNothing) {
    EXPECT_FALSE(runTask(library.toggleFavorite(place(""))));
    EXPECT_EQ(preferences.writeCount, 0);
    EXPECT_EQ(preferences.readCount, 0);
}

TEST_F(AdventureLibraryTest, KeepsFiftyFavoritesNewestFirst) {
    ordered_json list = ordered_json::array();
    for (int i = 1; i <= 50; ++i) {
        list.push_back(place(QStringLiteral("old-%1").arg(i)).toJson());
    }
    preferences.values[AdventureLibraryService::Keys::favoritePlaces] =
        QString::fromStdString(list.dump());
    EXPECT_TRUE(runTask(library.toggleFavorite(place("new"))));
    const QStringList ids = favoriteIds();
    ASSERT_EQ(ids.size(), 50);
    EXPECT_EQ(ids.first(), "new");
    EXPECT_EQ(ids.last(), "old-49");
    EXPECT_EQ(storedJson(AdventureLibraryService::Keys::favoritePlaces).size(), 50u);
}

TEST_F(AdventureLibraryTest, AFailedReadWritesNothing) {
    runTask(library.rememberDestination("Kyoto", ""));
    runTask(library.toggleFavorite(place("a")));
    const auto before = preferences.values;
    preferences.failReads = true;
    EXPECT_THROW(runTask(library.rememberDestination("Lisbon", "")), ChannelFailure);
    EXPECT_THROW(runTask(library.toggleFavorite(place("b"))), ChannelFailure);
    EXPECT_THROW(runTask(library.recentDestinations()), ChannelFailure);
    EXPECT_EQ(preferences.values, before);
    preferences.failReads = false;
    preferences.failWrites = true;
    EXPECT_THROW(runTask(library.toggleFavorite(place("b"))), ChannelFailure);
}

// Two changes started before either finished both land.
TEST_F(AdventureLibraryTest, OverlappingChangesKeepEachOther) {
    auto first = library.rememberDestination("Kyoto", "");
    auto second = library.rememberDestination("Lisbon", "");
    auto saveA = library.toggleFavorite(place("a"));
    auto saveB = library.toggleFavorite(place("b"));
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_TRUE(runTask(std::move(saveA)));
    EXPECT_TRUE(runTask(std::move(saveB)));
    EXPECT_EQ(recentNames(), QStringList({"Lisbon", "Kyoto"}));
    EXPECT_EQ(favoriteIds(), QStringList({"b", "a"}));
}

// The screen may close (dropping its service) while a change is under way.
TEST_F(AdventureLibraryTest, AChangeOutlivesItsService) {
    auto service = std::make_unique<AdventureLibraryService>([this] { return now; });
    auto pending = service->rememberDestination("Kyoto", "");
    auto queued = service->rememberDestination("Lisbon", "");
    service.reset();
    runTask(std::move(pending));
    runTask(std::move(queued));
    EXPECT_EQ(recentNames(), QStringList({"Lisbon", "Kyoto"}));
}

} // namespace
} // namespace velmora
