#include "app/adventure/adventure_preference_service.h"
#include "app/platform/channel_failure.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"

#include <QCborValue>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::FakePreferences;
using testing::runTask;
using Keys = AdventurePreferenceService::Keys;

TEST(AdventurePreferenceService, ReadsDefaultsForMissingOrMistypedKeys) {
    FakePreferences preferences;
    const AdventurePreferenceService service;
    EXPECT_EQ(runTask(service.read()), (AdventureScoutPreferences{"surprise", "anyone", 1}));
    preferences.values[Keys::vibe] = QCborValue(3);
    preferences.values[Keys::company] = QCborValue(true);
    preferences.values[Keys::wildness] = QStringLiteral("2");
    EXPECT_EQ(runTask(service.read()), (AdventureScoutPreferences{"surprise", "anyone", 1}));
}

TEST(AdventurePreferenceService, ReadNormalizesStoredValues) {
    struct Case {
        const char* vibe;
        const char* company;
        qint64 wildness;
        AdventureScoutPreferences expected;
    };
    const Case cases[] = {
        {"food", "crew", 0, {"food", "crew", 0}},
        {"chill", "family", 2, {"chill", "family", 2}},
        {"beach", "friends", 7, {"surprise", "anyone", 2}},
        {"Food", "", -3, {"surprise", "anyone", 0}},
        {"play", "date", std::numeric_limits<qint64>::max(), {"play", "date", 2}},
    };
    FakePreferences preferences;
    const AdventurePreferenceService service;
    for (const Case& c : cases) {
        preferences.values[Keys::vibe] = QString::fromLatin1(c.vibe);
        preferences.values[Keys::company] = QString::fromLatin1(c.company);
        preferences.values[Keys::wildness] = QCborValue(c.wildness);
        EXPECT_EQ(runTask(service.read()), c.expected) << c.vibe << " " << c.company;
    }
}

TEST(AdventurePreferenceService, SavesThreeTypedValuesAfterNormalizing) {
    FakePreferences preferences;
    const AdventurePreferenceService service;
    runTask(service.save({"night", "solo", 9}));
    EXPECT_EQ(preferences.values.value(Keys::vibe), QCborValue(QStringLiteral("night")));
    EXPECT_EQ(preferences.values.value(Keys::company), QCborValue(QStringLiteral("solo")));
    EXPECT_EQ(preferences.values.value(Keys::wildness), QCborValue(2));
    runTask(service.save({"mystery", "nobody", 0}));
    EXPECT_EQ(runTask(service.read()), (AdventureScoutPreferences{"surprise", "anyone", 0}));
}

TEST(AdventurePreferenceService, FailuresReachTheCaller) {
    FakePreferences preferences;
    const AdventurePreferenceService service;
    preferences.failWrites = true;
    EXPECT_THROW(runTask(service.save({"food", "crew", 1})), ChannelFailure);
    EXPECT_EQ(preferences.writeCount, 3); // all three were tried
    preferences.failReads = true;
    EXPECT_THROW(runTask(service.read()), ChannelFailure);
}

} // namespace
} // namespace velmora
