/*
 * Checks the theme catalogue and the service that holds, stores and announces the chosen theme.
 * The catalogue tests read static data, while the service tests run its coroutines to completion
 * with runTask. CosmeticService takes no store argument, yet its reads and writes show up in
 * FakePreferences, so each service test declares the fake before the service. Selection follows a
 * fixed order: the new theme is active at once, then written, then announced through changed.
 */
#include "app/platform/channel_failure.h"
#include "app/platform/errors.h"
#include "app/services/cosmetic_service.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using velmora::CosmeticService;
using velmora::testing::FakePreferences;
using velmora::testing::runTask;

TEST(CosmeticThemes, CatalogueOrderAndBrandColours) {
    const auto& themes = CosmeticService::themes();
    // Fatal rather than EXPECT, because themes.front() further down needs a catalogue that is not
    // empty.
    ASSERT_EQ(themes.size(), 10u);
    QStringList ids;
    for (const auto& theme : themes) {
        ids << theme.id;
        EXPECT_EQ(theme.palette.size(), theme.id == QStringLiteral("classic") ? 12u : 8u) << theme.id.toStdString();
    }
    EXPECT_EQ(ids, (QStringList{"classic", "neon", "verdant", "royal", "ocean", "prism", "midnight",
                                "sakura", "volt", "frost"}));
    const auto& classic = themes.front();
    EXPECT_EQ(classic.background, 0xFF0A050Au);
    EXPECT_EQ(classic.primary, 0xFFE08050u);
    EXPECT_EQ(classic.highlight, 0xFFFFC247u);
    EXPECT_EQ(classic.muted, 0xFF8A99A8u);
    EXPECT_EQ(CosmeticService::themeById(QStringLiteral("frost")).emoji, QString::fromUtf8("\u2744\uFE0F"));
    EXPECT_THROW(velmora::brandColor(QStringLiteral("nope")), velmora::StateError);
}

TEST(CosmeticThemes, DieColoursFallBackToSixSides) {
    const auto& neon = CosmeticService::themeById(QStringLiteral("neon"));
    EXPECT_EQ(neon.diceColorValue(10), 0xFF16E4FFu);
    EXPECT_EQ(neon.diceColorValue(20), 0xFF7CFF6Bu);
    // themeById is bound to a const reference, so a copy is what gets its die colours cleared.
    // With the table empty, the colour expected for eight sides must come from somewhere other
    // than diceColors.
    velmora::CosmeticTheme bare = neon;
    bare.diceColors.clear();
    EXPECT_EQ(bare.diceColorValue(8), 0xFF1565C0u);
    EXPECT_EQ(neon.diceColor(12), QColor(0xFF, 0x4F, 0xD8));
}

TEST(CosmeticService, InitializeReadsTheStoredSelection) {
    struct Case {
        const char* name;
        // nullopt means the key is absent, which is a different case from a stored value of the
        // wrong type such as 7.
        std::optional<QCborValue> stored;
        const char* activeId;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, "classic"},
        {"sakura stored", QCborValue(QStringLiteral("sakura")), "sakura"},
        {"unknown id", QCborValue(QStringLiteral("disco")), "classic"},
        {"wrong case", QCborValue(QStringLiteral("Neon")), "classic"},
        {"wrong type", QCborValue(7), "classic"},
    };
    for (const Case& c : cases) {
        FakePreferences prefs;
        // The value goes straight into the map, so writeCount stays at 0 and the check below
        // counts only what the service writes.
        if (c.stored) {
            prefs.values.insert(CosmeticService::kSelectedThemeKey, *c.stored);
        }
        CosmeticService service;
        // Attached before initialize(), since the one notification is sent while that runs.
        QSignalSpy changed(&service, &CosmeticService::changed);
        runTask(service.initialize());
        EXPECT_EQ(service.activeTheme().id, QString::fromLatin1(c.activeId)) << c.name;
        EXPECT_EQ(changed.count(), 1) << c.name;
        EXPECT_EQ(prefs.writeCount, 0) << c.name << ": the stored value is never rewritten";
        // A second initialize neither reads nor notifies.
        const int reads = prefs.readCount;
        runTask(service.initialize());
        EXPECT_EQ(prefs.readCount, reads) << c.name;
        EXPECT_EQ(changed.count(), 1) << c.name;
    }
}

TEST(CosmeticService, SelectionIsHeldAtOnceStoredThenNotified) {
    FakePreferences prefs;
    CosmeticService service;
    runTask(service.initialize());
    QSignalSpy changed(&service, &CosmeticService::changed);

    // A QCoro task starts running when it is created, so the theme has already changed here
    // although nothing has awaited the task. The notification waits for the write.
    auto task = service.selectTheme(QStringLiteral("volt"));
    EXPECT_EQ(service.activeTheme().id, QStringLiteral("volt")) << "visible before the write ends";
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(runTask(std::move(task)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(prefs.values.value(CosmeticService::kSelectedThemeKey).toString(), QStringLiteral("volt"));

    // The same theme again still writes and notifies; an unknown id is stored as given.
    runTask(service.selectTheme(QStringLiteral("volt")));
    EXPECT_EQ(changed.count(), 2);
    runTask(service.selectTheme(QStringLiteral("missing")));
    // Only the reading side falls back: selectedThemeId() gives a known theme while the store
    // keeps the unknown id.
    EXPECT_EQ(service.selectedThemeId(), QStringLiteral("classic"));
    EXPECT_EQ(prefs.values.value(CosmeticService::kSelectedThemeKey).toString(), QStringLiteral("missing"));

    // After a restart the stored choice is active again.
    runTask(service.selectTheme(QStringLiteral("ocean")));
    // The second service shares nothing with the first but the fake store, so the theme it shows
    // can only come from what was written.
    CosmeticService restarted;
    runTask(restarted.initialize());
    EXPECT_EQ(restarted.activeTheme().name, QStringLiteral("Ocean Glass"));
}

TEST(CosmeticService, FailedWriteReachesTheCaller) {
    FakePreferences prefs;
    prefs.failWrites = true;
    CosmeticService service;
    QSignalSpy changed(&service, &CosmeticService::changed);
    EXPECT_THROW(runTask(service.selectTheme(QStringLiteral("royal"))), velmora::ChannelFailure);
    // Everyone who draws the theme hears of the selection the sheet marks.
    EXPECT_EQ(changed.count(), 1);
    // A failed write does not roll the selection back; the theme stays active in memory although
    // the caller gets the exception.
    EXPECT_EQ(service.activeTheme().id, QStringLiteral("royal"));
}
