/*
 * Tests how activities are chosen for a destination: the typed place becomes a key, the key and
 * the preferences add boosts to a row's weight, and rows are then drawn by weight. The expected
 * numbers rest on the real catalogue, so changing a weight or boost there changes them here.
 * Scripted draws give exact picks and record each bound asked for, which is the total weight of
 * the pool at that moment; a seeded generator covers the spread over many draws. A full run gives
 * 24 names, up to eight from the pool of boosted rows and the rest from a fill over what remains.
 */
#include "app/adventure/adventure_activity_picker.h"
#include "app/adventure/adventure_catalog.h"
#include "support/qstring_printer.h"

#include <QSet>

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace velmora {
namespace {

using namespace activity_picking;

// Replays scripted draws (0 once the script runs out) and records every bound.
class ScriptedRandom final : public AdventureRandom {
public:
    explicit ScriptedRandom(std::deque<int> draws = {}) : _draws(std::move(draws)) {}
    int nextInt(int bound) override {
        // The bound is noted before the script is looked at, so draws past the end of the script
        // are recorded too. The tests read pool totals from this list.
        bounds.push_back(bound);
        if (_draws.empty()) {
            return 0;
        }
        const int value = _draws.front();
        _draws.pop_front();
        return value;
    }
    std::vector<int> bounds;

private:
    std::deque<int> _draws;
};

// Finds a catalogue row by its exact name and returns a reference into the catalogue, not a copy.
// An unknown name throws, so a renamed row fails the test instead of comparing against a default.
const AdventureActivity& row(const QString& name) {
    for (const AdventureActivity& activity : adventureCatalog()) {
        if (activity.name == name) {
            return activity;
        }
    }
    throw std::out_of_range(name.toStdString());
}

// Base weight plus location boost, without preferences. The location is normalised first because
// the boost keys are stored in that form.
int localWeight(const QString& name, const QString& location) {
    const AdventureActivity& activity = row(name);
    return activity.baseWeight + locationBoostFor(activity, normalizeLocation(location));
}

// Each run of characters other than ASCII letters and digits becomes one underscore, and none is
// left at either end. An accented letter counts as such a run, so "São" splits into "s_o", and a
// text of punctuation alone gives an empty key.
TEST(ActivityPicking, NormalizesLocations) {
    const std::pair<QString, QString> cases[] = {
        {"San Francisco", "san_francisco"},
        {"Kyoto, Japan", "kyoto_japan"},
        {"Washington DC", "washington_dc"},
        {QString::fromUtf8("S\xC3\xA3o Paulo"), "s_o_paulo"},
        {"!!!", ""},
        {"  New   York  ", "new_york"},
        {"__a__b__", "a_b"},
        {"Route 66", "route_66"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(normalizeLocation(input), expected) << input.toStdString();
    }
}

// Weights here include the base. "Cable car ride" has base 1, as the "!!!" case shows, so its 21
// for San Francisco is a boost of 20. "Japanese Tea Garden" has base 2, as Paris shows, and gains
// 32 in San Francisco but 18 in Kyoto.
TEST(ActivityPicking, LocationBoostsAddUpOverEqualAndContainedKeys) {
    struct Case {
        const char* location;
        const char* name;
        int weight;
    };
    const Case cases[] = {
        {"San Francisco", "Japanese Tea Garden", 34},
        {"San Francisco", "Golden Gate Park walk", 29},
        {"San Francisco", "Ferry Building food hall", 25},
        {"San Francisco", "Cable car ride", 21},
        {"Kyoto, Japan", "Japanese Tea Garden", 20},
        {"Kyoto, Japan", "Tea ceremony", 56},
        {"Kyoto, Japan", "Ramen alley", 31},
        {"Kyoto, Japan", "Temple garden walk", 48},
        {"Kyoto, Japan", "Hot springs soak", 22},
        // Equal to washington_dc and containing dc: both count.
        {"Washington DC", "National Mall monument walk", 57},
        // Sfax merely contains sf.
        {"Sfax", "Cable car ride", 21},
        {"Paris", "Japanese Tea Garden", 2},
        {"!!!", "Cable car ride", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localWeight(c.name, c.location), c.weight) << c.location << " / " << c.name;
    }
}

// A tag with a rule matches when one of the rule's words occurs anywhere in the name, even inside
// a longer word. A tag without a rule is searched for itself. Names are passed in lower case
// already, and an accented "café" does not count as "cafe".
TEST(ActivityPicking, KeywordRulesReadTheLowerCasedName) {
    struct Case {
        const char* name;
        const char* tag;
        bool matches;
    };
    const Case cases[] = {
        {"attend a murder mystery dinner", "food", true},
        {"board game cafe", "food", true},
        {"visit a board game caf\xC3\xA9", "food", false},
        {"brazilian steakhouse", "calm", true}, // "tea" inside "steakhouse"
        {"go bowling", "game", true},
        {"mini-golfing", "game", true},
        {"escape room challenge", "game", true},
        {"visit a toy store", "kid_friendly", true},
        {"kid friendly fun", "kid_friendly", false}, // the rule has its own words
        {"first date night", "date", true},          // no rule: the tag itself
        {"rainy day museum", "rainy_day", true},     // "_" read as a space
        {"axe throwing", "outdoors", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labelMatchesTag(QString::fromUtf8(c.name), c.tag), c.matches)
            << c.name << " / " << c.tag;
    }
}

TEST(ActivityPicking, PreferenceBoostCountsEachMatchedTagOnce) {
    EXPECT_EQ(preferenceBoostFor(row("Japanese Tea Garden"), {}), 0);
    // Tagged calm and named "tea ... garden": still one match.
    EXPECT_EQ(preferenceBoostFor(row("Japanese Tea Garden"), {"calm"}), 18);
    // Each matched tag is worth 18, so 36 means that two of the three match.
    EXPECT_EQ(preferenceBoostFor(row("Japanese Tea Garden"), {"calm", "date", "night"}), 36);
    EXPECT_EQ(preferenceBoostFor(row("Attend a Murder Mystery Dinner"), {"food"}), 18);
    EXPECT_EQ(preferenceBoostFor(row("Axe throwing"), {"food", "group"}), 0);
    EXPECT_EQ(preferenceBoostFor(row("Board game cafe"), {"group", "game", "food"}), 54);
}

// The pool weights 3, 5 and 2 cut the draws 0 to 9 into the spans 0-2, 3-7 and 8-9. Those weights
// decide, not the activities' own base weight of 1. The pool holds pointers, so entries are
// compared by address.
TEST(ActivityPicking, PullWalksThePoolByWeight) {
    const AdventureActivity a{"A", 1, {}, {}, {}};
    const AdventureActivity b{"B", 1, {}, {}, {}};
    const AdventureActivity c{"C", 1, {}, {}, {}};
    const std::pair<int, const AdventureActivity*> cases[] = {
        {0, &a}, {2, &a}, {3, &b},  {7, &b},
        {8, &c}, {9, &c}, {10, &a}, // a draw past the total falls back to the first entry
    };
    for (const auto& [draw, expected] : cases) {
        // Built anew for each draw, since a pull takes the chosen entry out of the pool.
        std::vector<WeightedActivity> pool{{&a, 3}, {&b, 5}, {&c, 2}};
        ScriptedRandom random({draw});
        const WeightedActivity pulled = pullWeighted(pool, random);
        EXPECT_EQ(pulled.activity, expected) << draw;
        // One draw per pull, bounded by the sum 3 + 5 + 2.
        EXPECT_EQ(random.bounds, std::vector<int>{10});
        ASSERT_EQ(pool.size(), 2u);
        // The entry that left must be the one returned; otherwise a later pull could give the same
        // activity again.
        EXPECT_TRUE(pool[0].activity != expected && pool[1].activity != expected);
    }
}

TEST(ActivityPicking, PullFollowsTheWeightsOverManyDraws) {
    const AdventureActivity a{"A", 1, {}, {}, {}};
    const AdventureActivity b{"B", 1, {}, {}, {}};
    // The fixed seed makes the run repeatable, so the test cannot fail by chance from one run to
    // the next.
    PlainAdventureRandom random(20260301);
    int heavy = 0;
    constexpr int kTrials = 20000;
    for (int i = 0; i < kTrials; ++i) {
        std::vector<WeightedActivity> pool{{&a, 1}, {&b, 3}};
        heavy += pullWeighted(pool, random).activity == &b ? 1 : 0;
    }
    // Weight 3 of 4 gives 0.75. Over 20000 trials the standard deviation of the share is about
    // 0.003, so a tolerance of 0.02 is wide for noise yet would catch an even split or swapped
    // weights.
    EXPECT_NEAR(double(heavy) / kTrials, 0.75, 0.02);
}

// These destinations boost two to five rows, fewer than the eight local draws, so every boosted
// row must be among the first picks.
TEST(ActivityPicking, BoostedRowsAreDrawnFirstFromTheirOwnPool) {
    struct Case {
        const char* location;
        int localTotal;
        QSet<QString> localNames;
    };
    const Case cases[] = {
        {"San Francisco",
         34 + 29 + 25 + 21,
         {"Japanese Tea Garden", "Golden Gate Park walk", "Ferry Building food hall",
          "Cable car ride"}},
        {"Sfax",
         109,
         {"Japanese Tea Garden", "Golden Gate Park walk", "Ferry Building food hall",
          "Cable car ride"}},
        {"Kyoto, Japan",
         20 + 56 + 31 + 48 + 22,
         {"Japanese Tea Garden", "Tea ceremony", "Ramen alley", "Temple garden walk",
          "Hot springs soak"}},
        {"Washington DC", 57 + 53, {"National Mall monument walk", "Free museum hop on the Mall"}},
    };
    for (const Case& c : cases) {
        PlainAdventureRandom random(7);
        const QStringList picks = pickActivitiesForLocation(c.location, {}, random);
        // Must hold before the iterators below step into the list.
        ASSERT_EQ(picks.size(), 24) << c.location;
        const qsizetype local = c.localNames.size();
        // Compared as sets, because the order within the local picks depends on the draws.
        EXPECT_EQ(QSet<QString>(picks.begin(), picks.begin() + local), c.localNames) << c.location;

        // A second run just to read the first bound. It equals the boosted rows' weights alone,
        // for example 109 for San Francisco, which shows that the rest of the catalogue is not in
        // that first pool.
        ScriptedRandom recorder;
        pickActivitiesForLocation(c.location, {}, recorder);
        ASSERT_FALSE(recorder.bounds.empty());
        EXPECT_EQ(recorder.bounds.front(), c.localTotal) << c.location;
    }
}

// Without a boosted row every name comes from the fill over the whole
// catalogue: 105 for the curated base weights and 10 for each generic row.
TEST(ActivityPicking, UnboostedDestinationsFillFromTheWholeCatalogue) {
    for (const char* location : {"Paris", "!!!", ""}) {
        ScriptedRandom recorder;
        const QStringList picks = pickActivitiesForLocation(location, {}, recorder);
        ASSERT_EQ(picks.size(), 24);
        // One draw for each pick: no draw is spent on an empty local pool.
        ASSERT_EQ(recorder.bounds.size(), 24u);
        EXPECT_EQ(recorder.bounds.front(), 105 + 248 * 10) << location;
        // Always drawing 0 takes the pool's first row each time.
        EXPECT_EQ(picks.mid(0, 24), allActivities().mid(0, 24));
    }
    // Paris has no location boost, so a total above 2585 can come only from the preference boost
    // on food rows.
    ScriptedRandom food;
    pickActivitiesForLocation("Paris", {"food"}, food);
    EXPECT_GT(food.bounds.front(), 2585);
}

// Ten boosted rows: eight local draws, then the two left over keep their
// boost in the fill while the drawn ones leave the catalogue.
TEST(ActivityPicking, UndrawnBoostedRowsKeepTheirBoostInTheFill) {
    ScriptedRandom recorder;
    const QStringList picks = pickActivitiesForLocation("Seattle Japan Chicago", {}, recorder);
    const QStringList local{
        "Japanese Tea Garden",     "Tea ceremony",     "Ramen alley",
        "Temple garden walk",      "Riverwalk stroll", "Public market lunch crawl",
        "Coffee roastery tasting", "Hot springs soak"};
    EXPECT_EQ(picks.mid(0, 8), local);
    // With every draw 0 the fill takes its first remaining row; "Japanese Tea Garden", which heads
    // the catalogue, is already gone.
    EXPECT_EQ(picks[8], "Golden Gate Park walk");
    ASSERT_GE(recorder.bounds.size(), 9u);
    // Base weights of the eight drawn rows, 32 in all. The ninth bound is therefore 2585 - 32 + 24
    // = 2577.
    const int drawnBase = 2 + 2 + 3 + 2 + 4 + 7 + 8 + 4;
    const int leftBoosts = 12 /* whale watching, seattle */ + 12 /* conservatory, chicago */;
    EXPECT_EQ(recorder.bounds[8], 2585 - drawnBase + leftBoosts);
    EXPECT_EQ(picks.size(), 24);
}

// Runs 7 locations against 4 preference lists with one generator, so its state carries on and the
// draws differ between the 28 combinations. Names must differ even when case is ignored, and each
// must be spelled as in the catalogue.
TEST(ActivityPicking, EveryPickHoldsTwentyFourDistinctNames) {
    const QStringList locations{"San Francisco",
                                "Kyoto, Japan",
                                "Omaha, Nebraska",
                                "Paris",
                                "sf",
                                "Seattle Japan Chicago Iceland Omaha",
                                ""};
    const QList<QStringList> preferences{{}, {"food"}, {"calm", "date"}, {"game", "kid_friendly"}};
    PlainAdventureRandom random(99);
    for (const QString& location : locations) {
        for (const QStringList& preferred : preferences) {
            const QStringList picks = pickActivitiesForLocation(location, preferred, random);
            QSet<QString> lower;
            for (const QString& name : picks) {
                lower.insert(name.toLower());
                EXPECT_TRUE(allActivities().contains(name));
            }
            EXPECT_EQ(picks.size(), 24) << location.toStdString();
            EXPECT_EQ(lower.size(), 24) << location.toStdString();
        }
    }
}

} // namespace
} // namespace velmora
