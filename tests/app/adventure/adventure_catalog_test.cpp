/*
 * Guards the built-in activity table that the picker draws from: its size and order, the spelling
 * of its names, and the form of its boost keys and tags. Several tests address rows by position,
 * so inserting or moving a row breaks them even when its data is right. The picker's own functions
 * check the keys and keywords, which ties the table to the rules that read it.
 */
#include "app/adventure/adventure_activity_picker.h"
#include "app/adventure/adventure_catalog.h"
#include "support/qstring_printer.h"

#include <QSet>

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(AdventureCatalog, HoldsTwentyEightCuratedRowsThenTheGenericNames) {
    const auto& catalog = adventureCatalog();
    // Stops the test here if the size is wrong, as the fixed indexes below reach up to 275.
    ASSERT_EQ(catalog.size(), 276u);
    EXPECT_EQ(catalog[0].name, "Japanese Tea Garden");
    EXPECT_EQ(catalog[27].name, "Dessert crawl");
    EXPECT_EQ(catalog[28].name, "Pottery throwing/Wheel throwing class");
    EXPECT_EQ(catalog[275].name, "Visit a Turkish Bath (Hammam)");
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        const AdventureActivity& row = catalog[i];
        // A row of weight 0 would cover no draw value and so could not be picked by weight.
        EXPECT_GE(row.baseWeight, 1) << row.name.toStdString();
        if (i < 28) {
            EXPECT_FALSE(row.tags.isEmpty()) << row.name.toStdString();
            // Curated rows end here; the checks below are for the 248 generic ones.
            continue;
        }
        EXPECT_EQ(row.baseWeight, 10) << row.name.toStdString();
        EXPECT_TRUE(row.cityBoosts.isEmpty() && row.regionBoosts.isEmpty() && row.tags.isEmpty())
            << row.name.toStdString();
    }
    // Same object on every call: built once.
    EXPECT_EQ(&adventureCatalog(), &catalog);
}

// The name list must run parallel to the catalogue, index for index.
TEST(AdventureCatalog, NamesAreDistinctIgnoringCaseAndListedInOrder) {
    const auto& catalog = adventureCatalog();
    const QStringList& names = allActivities();
    ASSERT_EQ(names.size(), 276);
    QSet<QString> lower;
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], catalog[std::size_t(i)].name);
        lower.insert(names[i].toLower());
    }
    EXPECT_EQ(lower.size(), 276);
}

// Names are compared exactly. The escapes are UTF-8: C3 A9 is é, and E2 80 99 is the curly
// apostrophe U+2019, so the plain spellings must not be found.
TEST(AdventureCatalog, KeepsAccentsAndTheTypographicApostrophe) {
    const QStringList& names = allActivities();
    EXPECT_TRUE(names.contains(QString::fromUtf8("Visit a board game caf\xC3\xA9")));
    EXPECT_TRUE(names.contains(QString::fromUtf8("Cat Caf\xC3\xA9")));
    EXPECT_TRUE(names.contains(QString::fromUtf8("Farmer\xE2\x80\x99s Market")));
    EXPECT_FALSE(names.contains("Farmer's Market"));
    EXPECT_FALSE(names.contains("Cat Cafe"));
}

TEST(AdventureCatalog, BoostKeysAndTagsAreAlreadyNormalised) {
    int dateRows = 0;
    int groupRows = 0;
    for (const AdventureActivity& row : adventureCatalog()) {
        for (const auto* boosts : {&row.cityBoosts, &row.regionBoosts}) {
            for (const QString& key : boosts->keys()) {
                // Keys are matched against a normalised location. One with a capital or a space
                // could not equal or be contained in it, and its boost would be lost without any
                // error.
                EXPECT_EQ(activity_picking::normalizeLocation(key), key);
            }
        }
        for (const QString& tag : row.tags) {
            EXPECT_EQ(tag, tag.toLower());
        }
        dateRows += row.tags.contains("date") ? 1 : 0;
        groupRows += row.tags.contains("group") ? 1 : 0;
    }
    EXPECT_EQ(dateRows, 6);
    EXPECT_EQ(groupRows, 3);
}

// The two museum rows whose names are ours keep the word that the culture
// keyword rule depends on; the zoo row stays in Omaha's kid-friendly set.
TEST(AdventureCatalog, RowsNamedByKindKeepTheirKeywords) {
    const auto& catalog = adventureCatalog();
    EXPECT_TRUE(catalog[4].name.toLower().contains("zoo"));
    EXPECT_EQ(catalog[4].cityBoosts.value("omaha"), 34);
    EXPECT_TRUE(catalog[6].name.contains("Museum"));
    EXPECT_EQ(catalog[6].cityBoosts.value("omaha"), 16);
    EXPECT_TRUE(catalog[13].name.contains("museum"));
    EXPECT_EQ(catalog[13].cityBoosts.value("washington_dc"), 26);
    for (const std::size_t row : {6u, 13u}) {
        // Row 6 spells "Museum" with a capital and the rule reads lower case, hence the
        // conversion.
        EXPECT_TRUE(activity_picking::labelMatchesTag(catalog[row].name.toLower(), "culture"));
    }
}

} // namespace
} // namespace velmora
