/*
 * Tests the steps that turn curated activities and nearby places into the choices shown for a
 * destination. Refining drops activities bound to a kind of place unless the destination or a
 * nearby place gives a sign of it. Blending merges both sources into at most eight distinct
 * labels, with a share set aside for nearby places, and ranking orders those places by preferred
 * tags. The functions take plain values and need no set-up, so each test stands alone.
 */
#include "app/adventure/adventure_choices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

// The id is made from the label, so places with different labels also differ in id.
NearbyAdventurePlace place(const QString& label, const QString& category = {},
                           const QString& address = {}) {
    NearbyAdventurePlace p;
    p.placeId = QStringLiteral("id-") + label;
    p.label = label;
    p.category = category;
    p.address = address;
    return p;
}

// Labels count from 1, so "Place 7" is the first one beyond a nearby share of six.
std::vector<NearbyAdventurePlace> places(int count) {
    std::vector<NearbyAdventurePlace> list;
    for (int i = 1; i <= count; ++i) {
        list.push_back(place(QStringLiteral("Place %1").arg(i)));
    }
    return list;
}

// Punctuation and accented letters act as gaps between words, and runs of them shrink to one
// space. Text without any letter or digit becomes empty.
TEST(AdventureEvidence, NormalizesToSpaceSeparatedWords) {
    EXPECT_EQ(adventure_evidence::normalize("Cross-country skiing"), "cross country skiing");
    EXPECT_EQ(adventure_evidence::normalize("  Visit a Turkish Bath (Hammam) "),
              "visit a turkish bath hammam");
    EXPECT_EQ(adventure_evidence::normalize(QString::fromUtf8("S\xC3\xA3o Paulo!!")), "s o paulo");
    EXPECT_EQ(adventure_evidence::normalize("--"), "");
}

// Signs are found as parts of words, so "wax" in Waxahachie is enough. "Axe throwing" is bound to
// no place and stays anywhere, and a natural history museum stays in Paris while a spy museum does
// not.
TEST(AdventureChoices, KeepsPlaceBoundChoicesOnlyWithALocalSign) {
    struct Case {
        const char* choice;
        const char* destination;
        bool kept;
    };
    const Case cases[] = {
        {"Whale watching", "Monterey", false},
        {"Whale watching", "Seattle", true}, // "sea" inside seattle
        {"Snorkeling", "Maui, Hawaii", true},
        {"Go to a spy museum", "Paris", false},
        {"Go to a spy museum", "Spy district", true},
        {"Visit a wax museum", "Waxahachie", true},
        {"Visit a Turkish Bath (Hammam)", "Berlin", false},
        {"Visit a Turkish Bath (Hammam)", "Istanbul", true},
        {"Cross-country skiing", "Miami", false},
        {"Cross-country skiing", "Stowe, Vermont", true},
        {"Hot Springs or Public Bathhouse", "Reykjavik, Iceland", true},
        {"Hot springs soak", "Lisbon", false},
        {"Caverns or Caves", "Paris", false},
        {"Go to a mine tour", "Butte mining town", true},
        {"Axe throwing", "Anywhere", true},
        {"Natural History Museum", "Paris", true},
    };
    for (const Case& c : cases) {
        // Each choice is passed alone, so the result's size of 0 or 1 tells whether it was kept.
        const QStringList kept = refineCuratedAdventureChoices({c.choice}, c.destination, {});
        EXPECT_EQ(kept.size() == 1, c.kept) << c.choice << " / " << c.destination;
    }
}

TEST(AdventureChoices, NearbyPlacesCountAsLocalSignsAndOrderIsKept) {
    const QStringList curated{"Axe throwing", "Whale watching", "Go to a spy museum", "Archery"};
    EXPECT_EQ(refineCuratedAdventureChoices(curated, "Paris", {}),
              QStringList({"Axe throwing", "Archery"}));
    // "Spy" stands only in the second place's address, so the address is searched as well as label
    // and category.
    const std::vector<NearbyAdventurePlace> nearby{place("Bay Aquarium", "Ocean centre"),
                                                   place("Museum", "History", "12 Spy Lane")};
    EXPECT_EQ(refineCuratedAdventureChoices(curated, "Paris", nearby), curated);
    EXPECT_TRUE(refineCuratedAdventureChoices({}, "Paris", nearby).isEmpty());
}

// Of the 11 entries one is blank and one repeats "Tapas" in lower case. Nine are left, and the
// limit of eight cuts "Hot Pot". Without nearby places the share must not leave any slots empty.
TEST(AdventureChoices, BlendWithoutNearbyTakesTheFirstEightDistinctChoices) {
    const QStringList curated{" Tapas ",   "tapas",     "Bowling",       "   ",
                              "Archery",   "Ziplining", "Karaoke night", "Bar trivia",
                              "Laser tag", "Dim Sum",   "Hot Pot"};
    for (const double share : {1.0, 0.75, 0.5, 0.0}) {
        EXPECT_EQ(blendAdventureChoices(curated, {}, share),
                  QStringList({"Tapas", "Bowling", "Archery", "Ziplining", "Karaoke night",
                               "Bar trivia", "Laser tag", "Dim Sum"}));
    }
}

TEST(AdventureChoices, BlendPutsTheNearbyShareFirst) {
    const QStringList curated{"Tapas", "Bowling", "Archery"};
    // 0.75 of 8 is 6 nearby first; curated run out, then nearby 7 onward.
    EXPECT_EQ(blendAdventureChoices(curated, places(10), 0.75),
              QStringList({"Place 1", "Place 2", "Place 3", "Place 4", "Place 5", "Place 6",
                           "Tapas", "Bowling"}));
    const QStringList two{"Tapas"};
    // Six nearby places and the single curated one fill seven slots, so the eighth goes back to
    // the nearby list.
    EXPECT_EQ(blendAdventureChoices(two, places(10), 0.75),
              QStringList({"Place 1", "Place 2", "Place 3", "Place 4", "Place 5", "Place 6",
                           "Tapas", "Place 7"}));
    // 0.5 gives 4, but only three places exist; curated fill the rest.
    const QStringList many{"A", "B", "C", "D", "E", "F", "G"};
    // A nearby shortfall is made up by the other source: 3 places and 5 curated names.
    EXPECT_EQ(blendAdventureChoices(many, places(3), 0.5),
              QStringList({"Place 1", "Place 2", "Place 3", "A", "B", "C", "D", "E"}));
    EXPECT_EQ(blendAdventureChoices(many, places(10), 1.0).first(), "Place 1");
    EXPECT_EQ(blendAdventureChoices(many, places(10), 1.0).size(), 8);
    // Out-of-range shares are clamped; a NaN share counts as none.
    EXPECT_EQ(blendAdventureChoices(many, places(10), 7.0),
              blendAdventureChoices(many, places(10), 1.0));
    // Clamped to 0, the share puts the seven curated names first, and one nearby place still fills
    // the eighth slot.
    EXPECT_EQ(blendAdventureChoices(many, places(2), -1.0),
              QStringList({"A", "B", "C", "D", "E", "F", "G", "Place 1"}));
    // Every ordered comparison with NaN is false, so range checks alone do not bring it into
    // range.
    EXPECT_EQ(blendAdventureChoices(many, places(2), std::nan("")),
              blendAdventureChoices(many, places(2), 0.0));
}

// A share of 0.5 offers four nearby slots, but the blank label is skipped, leaving "Tapas Bar" and
// "Dim Sum". Their curated twins are then dropped, so the nearby spelling wins and the result has
// three entries, not eight.
TEST(AdventureChoices, BlendKeepsTheFirstOfLabelsEqualIgnoringCase) {
    const std::vector<NearbyAdventurePlace> nearby{place(" Tapas Bar "), place("  "),
                                                   place("Dim Sum")};
    EXPECT_EQ(blendAdventureChoices({"tapas bar", "Hot Pot", "DIM SUM"}, nearby, 0.5),
              QStringList({"Tapas Bar", "Dim Sum", "Hot Pot"}));
}

// The scores in input order are 0, 1, 1 and 2. The order of equal scores must not change, as
// callers may already have sorted the places.
TEST(AdventureChoices, RanksNearbyPlacesByPreferredTagsStably) {
    const std::vector<NearbyAdventurePlace> nearby{
        place("Quiet Reading Room", "Library"), place("Taco Stand", "Food truck"),
        place("Kid Friendly Farm", "Petting zoo"), place("Food & Game Hall", "Arcade")};
    // Without preferences the list comes back unchanged.
    EXPECT_EQ(rankNearbyAdventurePlaces(nearby, {}), nearby);
    const auto ranked = rankNearbyAdventurePlaces(nearby, {"food", "game", "kid_friendly"});
    ASSERT_EQ(ranked.size(), 4u);
    EXPECT_EQ(ranked[0].label, "Food & Game Hall");  // two tags
    EXPECT_EQ(ranked[1].label, "Taco Stand");        // ties keep their order
    EXPECT_EQ(ranked[2].label, "Kid Friendly Farm"); // "kid_friendly" read as "kid friendly"
    EXPECT_EQ(ranked[3].label, "Quiet Reading Room");
}

} // namespace
} // namespace velmora
