#include "app/adventure/adventure_place_exception.h"
#include "app/adventure/adventure_place_service.h"
#include "app/adventure/nearby_adventure_place.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using nlohmann::ordered_json;
using testing::runTask;

TEST(NearbyAdventurePlace, ReadsMistypedValuesLeniently) {
    const auto place = NearbyAdventurePlace::fromJson(ordered_json::parse(
        R"({"rating":"4.6","review_count":12.9,"price_level":"2","open_now":"yes"})"));
    EXPECT_EQ(place.rating, 4.6);
    EXPECT_EQ(place.reviewCount, 12);
    EXPECT_EQ(place.priceLevel, 2);
    EXPECT_FALSE(place.openNow.has_value());
    EXPECT_TRUE(place.placeId.isEmpty() && place.label.isEmpty() && place.googleMapsUri.isEmpty() &&
                place.category.isEmpty() && place.address.isEmpty());

    const auto typed = NearbyAdventurePlace::fromJson(ordered_json::parse(
        R"({"place_id":12,"label":null,"rating":null,"review_count":"4.0","price_level":-4.7,"open_now":false})"));
    EXPECT_EQ(typed.placeId, "12");
    EXPECT_EQ(typed.label, "");
    EXPECT_FALSE(typed.rating.has_value());
    EXPECT_FALSE(typed.reviewCount.has_value()); // "4.0" is not a decimal integer
    EXPECT_EQ(typed.priceLevel, -4);
    EXPECT_EQ(typed.openNow, false);
    // Not an object at all: every field falls back.
    EXPECT_EQ(NearbyAdventurePlace::fromJson(ordered_json::parse("[1]")), NearbyAdventurePlace{});
}

TEST(NearbyAdventurePlace, WritesTheTextsAlwaysAndOptionalsWhenPresent) {
    NearbyAdventurePlace place;
    place.placeId = "p1";
    place.label = QString::fromUtf8("Caf\xC3\xA9 Zo\xC3\xAB");
    EXPECT_EQ(
        place.toJson().dump(),
        R"({"place_id":"p1","label":"Café Zoë","google_maps_uri":"","category":"","address":""})");
    place.rating = 4.5;
    place.reviewCount = 120;
    place.priceLevel = 2;
    place.openNow = true;
    EXPECT_EQ(
        place.toJson().dump(),
        R"({"place_id":"p1","label":"Café Zoë","google_maps_uri":"","category":"","address":"",)"
        R"("rating":4.5,"review_count":120,"price_level":2,"open_now":true})");
    EXPECT_EQ(NearbyAdventurePlace::fromJson(place.toJson()), place);
}

TEST(AdventureScoutPreferences, JsonClampsTheWildness) {
    EXPECT_EQ((AdventureScoutPreferences{"food", "crew", 9}).toJson().dump(),
              R"({"vibe":"food","company":"crew","wildness":2})");
    EXPECT_EQ((AdventureScoutPreferences{"chill", "solo", -1}).toJson().dump(),
              R"({"vibe":"chill","company":"solo","wildness":0})");
}

TEST(AdventurePlaceService, LookupsReportThatTheyAreNotEnabled) {
    const AdventurePlaceService service;
    EXPECT_TRUE(runTask(service.nearbyAdventures("", "token", {})).empty());
    EXPECT_TRUE(runTask(service.autocomplete("  Ky  ", "token")).empty());
    try {
        runTask(service.nearbyAdventures("p1", "token", {}));
        FAIL() << "nearby lookup answered";
    } catch (const AdventurePlaceException& error) {
        EXPECT_EQ(error.message(), "Nearby place scouting is not enabled in this build");
    }
    try {
        runTask(service.autocomplete("Kyo", "token"));
        FAIL() << "suggestions answered";
    } catch (const AdventurePlaceException& error) {
        EXPECT_EQ(error.message(), "Live place suggestions are not enabled in this build");
    }
}

} // namespace
} // namespace velmora
