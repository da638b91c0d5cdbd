/*
 * Checks how random and typed choices become wheel options. The picker filters a catalogue by
 * category, leaves out names already on the wheel, shuffles through an injected generator and cuts
 * the list; the append step then trims labels, rejects repeats and stops at 32 options. Exact
 * results come from a seven-entry catalogue and a scripted generator, whose recorded bounds also
 * show how many draws were made and in which order. The seeded tests use the full catalogue and
 * check properties instead of fixed names.
 */
#include "app/adventure/adventure_catalog.h"
#include "app/wheel/wheel_option_append.h"
#include "app/wheel/wheel_option_picker.h"
#include "scripted_random.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::testing::ScriptedRandom;

namespace {

AdventureActivity activity(const QString& name, const QStringList& tags = {}) {
    AdventureActivity entry;
    entry.name = name;
    entry.tags = tags;
    return entry;
}

// Folds case so that the set size doubles as a uniqueness check: names that differ only in case
// collapse into one entry, and size() falls below the length of the list.
QSet<QString> lowerSet(const QStringList& names) {
    QSet<QString> set;
    for (const QString& name : names) {
        set.insert(name.toLower());
    }
    return set;
}

// Looks names up in the shared catalogue by exact spelling, so an unknown name counts as no match.
// One hit is enough: for a single option this checks that option, for a mix it only shows that the
// category is represented.
bool anyMatches(const QStringList& names, WheelRandomCategory category) {
    for (const QString& name : names) {
        for (const AdventureActivity& entry : adventureCatalog()) {
            if (entry.name == name && WheelOptionPicker::matchesCategory(entry, category)) {
                return true;
            }
        }
    }
    return false;
}

struct CategoryCase {
    const char* name;
    QStringList tags;
    bool food;
    bool place;
};

TEST(WheelOptionPickerCategory, NamesAndTagsDecideTheCategory) {
    const CategoryCase cases[] = {
        {"Ramen Crawl", {}, true, false},
        {"Sunset Beach Walk", {}, false, true},
        {"Pho Cafe Morning", {}, true, true},
        {"Late Night Caf\u00E9", {}, false, true},
        // Matches inside longer words count too.
        {"Phone Booth Hunt", {}, true, false},
        {"SPARKLER Show", {}, false, true},
        {"Cheese Wheel", {"food"}, true, false},
        {"Old Town", {"calm", "Place"}, false, true},
        {"Karaoke Night", {"music"}, false, false},
        {"", {}, false, false},
    };
    for (const CategoryCase& c : cases) {
        const AdventureActivity entry = activity(QString::fromUtf8(c.name), c.tags);
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(WheelOptionPicker::matchesCategory(entry, WheelRandomCategory::Any));
        EXPECT_EQ(WheelOptionPicker::matchesCategory(entry, WheelRandomCategory::Food), c.food);
        EXPECT_EQ(WheelOptionPicker::matchesCategory(entry, WheelRandomCategory::Place), c.place);
        // Activity is what remains: "Pho Cafe Morning" is food and place at once and so no
        // activity, while the empty name is neither and therefore is one.
        EXPECT_EQ(WheelOptionPicker::matchesCategory(entry, WheelRandomCategory::Activity),
                  !c.food && !c.place);
    }
}

// Six distinct names, two per category: Taco Restaurant and Dumpling Class are food, Night Market
// and Zoo Day are places, Bowling and Karaoke are activities. Each test gets a fresh fixture, so
// scripted draws do not carry over.
class SmallCatalog : public ::testing::Test {
protected:
    std::vector<AdventureActivity> catalog{
        activity("Taco Restaurant"), activity("Night Market"), activity("Bowling"),
        activity("Dumpling Class"),  activity("Zoo Day"),      activity("Karaoke"),
        activity("Bowling"), // a repeated name counts once
    };
    ScriptedRandom random;
    // Has to stay below random and catalog: members are initialised in declaration order, and this
    // initialiser uses both.
    WheelOptionPicker picker{random, catalog};
};

TEST_F(SmallCatalog, PicksSkipWheelOptionsAndExclusionsIgnoringCase) {
    // Ten are asked for, but of the six distinct names two are on the wheel and one is excluded,
    // which leaves three. Without scripted draws they keep their catalogue order.
    const QStringList picks = picker.pickRandomOptions({"taco RESTAURANT", "Karaoke"},
                                                       WheelRandomCategory::Any, 10, {"zoo day"});
    EXPECT_EQ(picks, (QStringList{"Night Market", "Bowling", "Dumpling Class"}));
}

TEST_F(SmallCatalog, PicksAreShuffledThenCut) {
    // Food candidates: Taco Restaurant, Dumpling Class. One draw swaps them.
    random.draws = {0};
    // Taco Restaurant comes first in the catalogue, so getting Dumpling Class shows that the
    // shuffle happens before the cut to one.
    EXPECT_EQ(picker.pickRandomOptions({}, WheelRandomCategory::Food, 1),
              QStringList{"Dumpling Class"});
    EXPECT_EQ(random.bounds, std::vector<int>{2});

    random.bounds.clear();
    // Activities: Bowling, Karaoke (the repeat is dropped before the shuffle).
    EXPECT_EQ(picker.pickRandomOptions({}, WheelRandomCategory::Activity, 5),
              (QStringList{"Bowling", "Karaoke"}));
    // Three candidates would have recorded 3 and then 2, so a lone 2 shows that the second Bowling
    // was gone before the draw.
    EXPECT_EQ(random.bounds, std::vector<int>{2});
}

TEST_F(SmallCatalog, NoCandidateLeftAddsNothingAndSaysSo) {
    const QStringList wheel{"DUMPLING CLASS", "taco restaurant"};
    const WheelOptionAppend result = picker.resolve(wheel, {WheelWorkshopKind::Food, {}});
    EXPECT_FALSE(result.changed());
    EXPECT_EQ(result.options, wheel);
    EXPECT_EQ(result.message, "That option is already on the wheel");
}

TEST_F(SmallCatalog, MixTakesOneOfEachCategoryThenShuffles) {
    // Food, place and activity picks each shuffle two candidates; the last
    // three draws shuffle the mix itself.
    random.draws = {1, 1, 1, 0, 0};
    // The three 1s leave each pair in order. For the mix, 0 below 3 swaps the last entry with the
    // first, giving Bowling, Night Market, Taco Restaurant, and 0 below 2 then swaps the first
    // two.
    const QStringList mix = picker.pickRandomMix({}, 3);
    // In pick order: Taco Restaurant, Night Market, Bowling; the final
    // shuffle turns it round to Night Market, Bowling, Taco Restaurant.
    EXPECT_EQ(mix, (QStringList{"Night Market", "Bowling", "Taco Restaurant"}));
    EXPECT_EQ(random.bounds, (std::vector<int>{2, 2, 2, 3, 2}));
}

TEST_F(SmallCatalog, MixTopsUpFromTheWholeCatalogue) {
    const QStringList mix = picker.pickRandomMix({"Bowling", "karaoke"}, 6);
    // No activity is left, so two food/place picks and a top-up of four.
    EXPECT_EQ(mix.size(), 4);
    // The size is checked separately because a set alone would hide a repeated pick; the order is
    // left open.
    EXPECT_EQ(lowerSet(mix),
              (QSet<QString>{"taco restaurant", "night market", "dumpling class", "zoo day"}));
}

TEST_F(SmallCatalog, MixRespectsTheRoomLeftOnTheWheel) {
    QStringList wheel;
    // 31 options leave one slot out of 32, so a request for six is cut to a single pick.
    for (int i = 0; i < 31; ++i) {
        wheel << QStringLiteral("Option %1").arg(i);
    }
    EXPECT_EQ(picker.pickRandomMix(wheel, 6), QStringList{"Taco Restaurant"});
    wheel << QStringLiteral("Option 31");
    EXPECT_TRUE(picker.pickRandomMix(wheel, 6).isEmpty());
    const WheelOptionAppend full = picker.resolve(wheel, {WheelWorkshopKind::Mix, {}});
    EXPECT_FALSE(full.changed());
    EXPECT_EQ(full.message, WheelOptionAppend::kNothingAdded);
}

TEST_F(SmallCatalog, MixSizeIsThreePlusADrawOfZeroToThree) {
    // The size is drawn before any shuffle: a bound of 4 allows 0 to 3, and the scripted 1 gives 3
    // + 1 = 4 labels.
    random.draws = {1};
    const QStringList labels = picker.labelsFor({}, {WheelWorkshopKind::Mix, {}});
    ASSERT_FALSE(random.bounds.empty());
    EXPECT_EQ(random.bounds.front(), 4);
    EXPECT_EQ(labels.size(), 4);
}

TEST(WheelOptionPickerCatalog, MixOnAnEmptyWheelHoldsEachCategoryOnce) {
    for (quint32 seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        PlainAdventureRandom random(seed);
        WheelOptionPicker picker(random);
        const QStringList mix = picker.pickRandomMix({}, 3);
        ASSERT_EQ(mix.size(), 3);
        EXPECT_EQ(lowerSet(mix).size(), 3);
        EXPECT_TRUE(anyMatches(mix, WheelRandomCategory::Food));
        EXPECT_TRUE(anyMatches(mix, WheelRandomCategory::Place));
        EXPECT_TRUE(anyMatches(mix, WheelRandomCategory::Activity));
    }
}

TEST(WheelOptionPickerCatalog, TilesDrawFromTheirCategoryAndNeverRepeatTheWheel) {
    PlainAdventureRandom random(7);
    WheelOptionPicker picker(random);
    const std::pair<WheelWorkshopKind, WheelRandomCategory> tiles[] = {
        {WheelWorkshopKind::Food, WheelRandomCategory::Food},
        {WheelWorkshopKind::Place, WheelRandomCategory::Place},
        {WheelWorkshopKind::Activity, WheelRandomCategory::Activity},
        {WheelWorkshopKind::Surprise, WheelRandomCategory::Any},
    };
    QStringList wheel{"Pizza"};
    // Each result becomes the next wheel, so a pick has to avoid all earlier picks as well. Five
    // rounds of four tiles add 20 options to Pizza, which makes 21 and stays below the cap.
    for (int round = 0; round < 5; ++round) {
        for (const auto& [kind, category] : tiles) {
            const WheelOptionAppend result = picker.resolve(wheel, {kind, {}});
            ASSERT_EQ(result.added.size(), 1);
            EXPECT_TRUE(anyMatches(result.added, category)) << result.added.first().toStdString();
            EXPECT_FALSE(lowerSet(wheel).contains(result.added.first().toLower()));
            wheel = result.options;
        }
    }
    EXPECT_EQ(wheel.size(), 21);
}

TEST(WheelOptionPickerCatalog, TypedChoiceIsAppendedTrimmed) {
    ScriptedRandom random;
    WheelOptionPicker picker(random);
    const WheelOptionAppend result =
        picker.resolve({"Pizza"}, {WheelWorkshopKind::Manual, QStringLiteral("  Tacos  ")});
    EXPECT_EQ(result.options, (QStringList{"Pizza", "Tacos"}));
    EXPECT_EQ(result.message, QStringLiteral("Added \u201CTacos\u201D"));
    EXPECT_TRUE(random.bounds.empty());
}

struct AppendCase {
    const char* name;
    int onWheel;
    QStringList labels;
    QStringList added;
    QString message;
};

// Labels are taken in order until the wheel holds 32: with 30 there, a and b fit while c and d do
// not. Blanks and repeats are skipped without using room, so at 31 the labels "option 0" and " "
// still leave the last slot to Z.
TEST(WheelOptionAppendTable, AcceptsTrimmedNewLabelsUpToTheCap) {
    const AppendCase cases[] = {
        {"one", 2, {" Tacos "}, {"Tacos"}, QStringLiteral("Added \u201CTacos\u201D")},
        {"several",
         2,
         {"Tacos", "Sushi", "Ramen"},
         {"Tacos", "Sushi", "Ramen"},
         "Added 3 fresh options"},
        {"case-only repeat of the wheel",
         2,
         {"OPTION 1"},
         {},
         "That option is already on the wheel"},
        {"repeat among the labels",
         2,
         {"Tacos", "tacos ", "Sushi"},
         {"Tacos", "Sushi"},
         "Added 2 fresh options"},
        {"blank", 2, {"", "   ", "\t"}, {}, "That option is already on the wheel"},
        {"nothing given", 2, {}, {}, "That option is already on the wheel"},
        {"cap", 30, {"a", "b", "c", "d"}, {"a", "b"}, "Added 2 fresh options"},
        {"full", 32, {"a"}, {}, "That option is already on the wheel"},
        {"rejects do not take room",
         31,
         {"option 0", " ", "Z"},
         {"Z"},
         QStringLiteral("Added \u201CZ\u201D")},
    };
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList wheel;
        for (int i = 0; i < c.onWheel; ++i) {
            wheel << QStringLiteral("Option %1").arg(i);
        }
        const WheelOptionAppend result = WheelOptionAppend::apply(wheel, c.labels);
        EXPECT_EQ(result.added, c.added);
        EXPECT_EQ(result.options, wheel + c.added);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.changed(), !c.added.isEmpty());
    }
}

} // namespace
