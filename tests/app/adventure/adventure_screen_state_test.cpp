// The adventure screen's state without its view: typing and the switched-off
// lookups, the find that hands options to the wheel, the accepted winner's
// maps link, the library it reads and writes, and the guestbook sheet.
#include "app/adventure/adventure_guestbook_service.h"
#include "app/adventure/adventure_guestbook_sheet_state.h"
#include "app/adventure/adventure_hero_painter.h"
#include "app/adventure/adventure_library_service.h"
#include "app/adventure/adventure_place_exception.h"
#include "app/adventure/adventure_preference_service.h"
#include "app/adventure/adventure_random.h"
#include "app/adventure/adventure_screen_state.h"
#include "engine/platform_settings.h"
#include "support/fake_preferences.h"
#include "support/qstring_printer.h"
#include "support/settle.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::FakePreferences;
using LibraryKeys = AdventureLibraryService::Keys;
using PreferenceKeys = AdventurePreferenceService::Keys;
using GuestbookKeys = AdventureGuestbookService::Keys;

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs) {
        QTest::qWait(10);
    }
    return condition();
}

NearbyAdventurePlace place(const QString& id, const QString& label, const QString& link = {}) {
    NearbyAdventurePlace p;
    p.placeId = id;
    p.label = label;
    p.googleMapsUri = link;
    return p;
}

class AdventureScreenStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        state = std::make_unique<AdventureScreenState>();
        state->setRandomFactory([] { return std::make_unique<PlainAdventureRandom>(7u); });
        state->setWheelOpener([this](const QStringList& options, const QString& destination) {
            wheelOptions = options;
            wheelDestination = destination;
            ++wheels;
        });
        state->setUrlOpener([this](QString url) -> QCoro::Task<bool> {
            openedUrls << url;
            co_return urlAnswer;
        });
        QObject::connect(state.get(), &AdventureScreenState::snackBarRequested, state.get(),
                         [this](const QString& text) { snacks << text; });
    }

    void TearDown() override { EXPECT_TRUE(velmora::testing::settleDetachedTasks()); }

    void startAndLoad() {
        state->start();
        QTest::qWait(50);
    }
    void type(const QString& text) { state->setLocationFromUser(text); }

    FakePreferences preferences;
    std::unique_ptr<AdventureScreenState> state;
    QStringList wheelOptions;
    QString wheelDestination;
    int wheels = 0;
    QStringList openedUrls;
    bool urlAnswer = true;
    QStringList snacks;
};

TEST_F(AdventureScreenStateTest, AFindSpinsTheWheelRemembersTheDestinationAndOpensTheWinnerInMaps) {
    preferences.values[PreferenceKeys::vibe] = QStringLiteral("chill");
    preferences.values[PreferenceKeys::company] = QStringLiteral("solo");
    preferences.values[PreferenceKeys::wildness] = 0;
    startAndLoad();
    EXPECT_EQ(state->tuningSummary(), QStringLiteral("🫖 Chill  •  Solo  •  Local"));
    EXPECT_EQ(state->preferredTags(), QStringList{QStringLiteral("calm")});

    type(QStringLiteral("Kyoto"));
    state->find();
    EXPECT_TRUE(state->finding());
    EXPECT_EQ(state->findLabel(), QStringLiteral("SCOUTING..."));
    state->find(); // a second press while finding starts nothing
    ASSERT_TRUE(waitFor([&] { return wheels > 0; }));
    QTest::qWait(50);
    EXPECT_EQ(wheels, 1);
    EXPECT_FALSE(state->finding());
    EXPECT_EQ(wheelDestination, QStringLiteral("Kyoto"));
    ASSERT_EQ(wheelOptions.size(), 8);
    EXPECT_TRUE(wheelOptions.contains(QStringLiteral("Tea ceremony")) ||
                wheelOptions.contains(QStringLiteral("Temple garden walk")));
    // Remembered, and the library read again shows it as a recent chip.
    EXPECT_EQ(state->recentChips(), QStringList{QStringLiteral("Kyoto")});

    state->acceptWheelWinner(wheelOptions[0]);
    ASSERT_TRUE(waitFor([&] { return !openedUrls.isEmpty(); }));
    QString query = wheelOptions[0] + QStringLiteral(" in Kyoto");
    EXPECT_EQ(openedUrls[0], QStringLiteral("https://www.google.com/maps/search/?api=1&query=") +
                                 QString::fromLatin1(QUrl::toPercentEncoding(query, "!~*'()")));
    EXPECT_TRUE(snacks.isEmpty());

    urlAnswer = false;
    state->acceptWheelWinner(wheelOptions[1]);
    ASSERT_TRUE(waitFor([&] { return !snacks.isEmpty(); }));
    EXPECT_EQ(snacks, QStringList{QStringLiteral("Unable to open maps")});
}

TEST_F(AdventureScreenStateTest, BlankDestinationsAskForACityFirst) {
    startAndLoad();
    type(QStringLiteral("   "));
    state->find();
    state->openGuestbook();
    EXPECT_EQ(snacks, (QStringList{QStringLiteral("Please enter a City"),
                                   QStringLiteral("Choose a destination first")}));
    EXPECT_FALSE(state->finding());
    QTest::qWait(50);
    EXPECT_EQ(wheels, 0);

    QSignalSpy guestbook(state.get(), &AdventureScreenState::guestbookRequested);
    type(QStringLiteral("  Kyoto "));
    state->openGuestbook();
    ASSERT_EQ(guestbook.size(), 1);
    EXPECT_EQ(guestbook[0][0].toString(), QString());
    EXPECT_EQ(guestbook[0][1].toString(), QStringLiteral("Kyoto"));
}

TEST_F(AdventureScreenStateTest, TypingShowsTheOfflineNoticeForTheLastTextOnly) {
    int lookups = 0;
    QStringList asked;
    state->setSuggestionLookup([&](QString text, QString) -> QCoro::Task<std::vector<AdventurePlaceSuggestion>> {
        ++lookups;
        asked << text;
        throw AdventurePlaceException(QStringLiteral("off"));
        co_return {};
    });
    startAndLoad();
    type(QStringLiteral("Ky"));
    QTest::qWait(600);
    EXPECT_EQ(lookups, 0);
    EXPECT_TRUE(state->notice().isEmpty());

    type(QStringLiteral("Kyo"));
    QTest::qWait(200);
    type(QStringLiteral("Kyot"));
    QTest::qWait(300);
    EXPECT_EQ(lookups, 0); // the wait restarted
    ASSERT_TRUE(waitFor([&] { return !state->notice().isEmpty(); }));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Kyot")});
    EXPECT_TRUE(state->offline());
    EXPECT_TRUE(state->noticeShown());
    EXPECT_FALSE(state->searching());
    EXPECT_EQ(state->notice(), QStringLiteral("Live place suggestions are offline. “Kyot” is still ready as a manual destination."));

    // The real lookups are switched off the same way.
    auto fresh = std::make_unique<AdventureScreenState>();
    fresh->setLocationFromUser(QStringLiteral("Oslo "));
    ASSERT_TRUE(waitFor([&] { return !fresh->notice().isEmpty(); }));
    EXPECT_EQ(fresh->notice(), QStringLiteral("Live place suggestions are offline. “Oslo” is still ready as a manual destination."));

    type(QStringLiteral("K"));
    EXPECT_TRUE(state->notice().isEmpty());
    EXPECT_FALSE(state->offline());
}

TEST_F(AdventureScreenStateTest, SuggestionsAndNearbyPlacesFillWhenALookupAnswers) {
    state->setSuggestionLookup([](QString, QString) -> QCoro::Task<std::vector<AdventurePlaceSuggestion>> {
        co_return std::vector<AdventurePlaceSuggestion>{{QStringLiteral("p1"), QStringLiteral("Kyoto"), {}}};
    });
    state->setNearbyLookup([](QString placeId, QString, AdventureScoutPreferences)
                               -> QCoro::Task<std::vector<NearbyAdventurePlace>> {
        if (placeId != QStringLiteral("p1")) {
            co_return {};
        }
        NearbyAdventurePlace shrine = place(QStringLiteral("s1"), QStringLiteral("Fushimi shrine"),
                                            QStringLiteral("https://maps.example/fushimi"));
        shrine.category = QStringLiteral("Shrine");
        shrine.rating = 4.66;
        shrine.reviewCount = 12;
        shrine.priceLevel = 7;
        shrine.openNow = false;
        co_return std::vector<NearbyAdventurePlace>{
            shrine, place(QStringLiteral("s2"), QStringLiteral("Bad link cafe"), QStringLiteral("javascript:alert(1)"))};
    });
    startAndLoad();
    type(QStringLiteral("Kyo"));
    ASSERT_TRUE(waitFor([&] { return !state->suggestions().empty(); }));
    EXPECT_FALSE(state->noticeShown());
    state->chooseSuggestion(0);
    EXPECT_EQ(state->location(), QStringLiteral("Kyoto"));
    EXPECT_TRUE(state->hasSelectedPlace());
    ASSERT_TRUE(waitFor([&] { return state->nearby().size() == 2; }));
    EXPECT_FALSE(state->scouting());
    EXPECT_EQ(state->nearbyModel()[0].toMap()[QStringLiteral("meta")].toString(),
              QStringLiteral("Shrine  ·  ★ 4.7 (12)  ·  $$$$  ·  CLOSED"));

    // Fate level 0: every nearby label leads the wheel.
    state->setFateLevel(0);
    state->find();
    ASSERT_TRUE(waitFor([&] { return wheels > 0; }));
    EXPECT_EQ(wheelOptions.mid(0, 2),
              (QStringList{QStringLiteral("Fushimi shrine"), QStringLiteral("Bad link cafe")}));

    // A nearby winner opens its own link only when it is a well-formed web link.
    state->acceptWheelWinner(QStringLiteral("fushimi SHRINE"));
    state->acceptWheelWinner(QStringLiteral("Bad link cafe"));
    ASSERT_TRUE(waitFor([&] { return openedUrls.size() == 2; }));
    EXPECT_EQ(openedUrls[0], QStringLiteral("https://maps.example/fushimi"));
    EXPECT_EQ(openedUrls[1], QStringLiteral("https://www.google.com/maps/search/?api=1&query=Bad%20link%20cafe%20in%20Kyoto"));

    // One character more drops the place and its scout card.
    type(QStringLiteral("Kyotoo"));
    EXPECT_FALSE(state->hasSelectedPlace());
    EXPECT_TRUE(state->nearby().empty());
}

TEST_F(AdventureScreenStateTest, FavouritesToggleAndSavedPlacesOpenOnlyWellFormedLinks) {
    const QString stored = QString::fromUtf8(
        R"j([{"place_id":"a","label":"Good","google_maps_uri":"https://maps.example/a"},)j"
        R"j({"place_id":"b","label":"Script","google_maps_uri":"javascript:alert(1)"},)j"
        R"j({"place_id":"c","label":"File","google_maps_uri":"file:///etc/passwd"},)j"
        R"j({"place_id":"d","label":"Spaced","google_maps_uri":"https://exa mple.com"}])j");
    preferences.values[LibraryKeys::favoritePlaces] = stored;
    startAndLoad();
    EXPECT_EQ(state->favoriteIds().size(), 4);
    QSignalSpy sheet(state.get(), &AdventureScreenState::savedPlacesRequested);
    state->showSavedPlaces();
    ASSERT_TRUE(waitFor([&] { return sheet.size() == 1; }));
    ASSERT_EQ(state->savedModel().size(), 4);
    for (int i = 0; i < 4; ++i) {
        state->openSavedPlace(i);
    }
    ASSERT_TRUE(waitFor([&] { return openedUrls.size() == 4; }));
    EXPECT_EQ(openedUrls[0], QStringLiteral("https://maps.example/a"));
    EXPECT_EQ(openedUrls[1], QStringLiteral("https://www.google.com/maps/search/?api=1&query=Script%20in%20"));
    EXPECT_EQ(openedUrls[2], QStringLiteral("https://www.google.com/maps/search/?api=1&query=File%20in%20"));
    EXPECT_EQ(openedUrls[3], QStringLiteral("https://www.google.com/maps/search/?api=1&query=Spaced%20in%20"));
    EXPECT_EQ(preferences.values[LibraryKeys::favoritePlaces].toString(), stored);

    // Unsaving from the sheet refreshes it without the place.
    state->toggleSavedFavorite(1);
    ASSERT_TRUE(waitFor([&] { return sheet.size() == 2; }));
    EXPECT_EQ(state->savedModel().size(), 3);
    EXPECT_FALSE(state->favoriteIds().contains(QStringLiteral("b")));
}

TEST_F(AdventureScreenStateTest, BadStoredDataShowsDefaultsAndIsNeverRewritten) {
    const QHash<QString, QCborValue> bad = {
        {LibraryKeys::recentDestinations, QStringLiteral("not json")},
        {LibraryKeys::favoritePlaces, QStringLiteral(R"({"place_id":"x"})")},
        {PreferenceKeys::vibe, QStringLiteral("beach")},
        {PreferenceKeys::company, 42},
        {PreferenceKeys::wildness, QStringLiteral("wild")},
        {GuestbookKeys::entries, QStringLiteral("[1, 2")},
    };
    preferences.values = bad;
    startAndLoad();
    EXPECT_TRUE(state->recentChips().isEmpty());
    EXPECT_TRUE(state->favoriteIds().isEmpty());
    EXPECT_EQ(state->tuningSummary(), QStringLiteral("🎲 Surprise me  •  Anyone  •  Mix"));

    AdventureGuestbookSheetState sheet;
    sheet.setScreen(state.get());
    sheet.setPlace(QString(), QStringLiteral("Kyoto"));
    sheet.reload();
    ASSERT_TRUE(waitFor([&] { return !sheet.loading(); }));
    EXPECT_TRUE(sheet.entries().empty());
    QSignalSpy sheetRequested(state.get(), &AdventureScreenState::savedPlacesRequested);
    state->showSavedPlaces();
    ASSERT_TRUE(waitFor([&] { return sheetRequested.size() == 1; }));
    EXPECT_TRUE(state->savedModel().isEmpty());
    EXPECT_EQ(preferences.writeCount, 0);
    EXPECT_EQ(preferences.values, bad);

    // A store that cannot be read leaves the defaults and writes nothing.
    preferences.failReads = true;
    auto unreadable = std::make_unique<AdventureScreenState>();
    unreadable->start();
    QTest::qWait(50);
    EXPECT_EQ(unreadable->fateLevel(), 1);
    EXPECT_EQ(preferences.writeCount, 0);
}

TEST_F(AdventureScreenStateTest, TuningIsSavedAndTheLibraryPicksItUp) {
    startAndLoad();
    state->setVibe(6);
    state->setCompany(1);
    state->setFateLevel(2);
    QTest::qWait(50);
    EXPECT_EQ(preferences.values[PreferenceKeys::vibe].toString(), QStringLiteral("chill"));
    EXPECT_EQ(preferences.values[PreferenceKeys::company].toString(), QStringLiteral("solo"));
    EXPECT_EQ(preferences.values[PreferenceKeys::wildness].toInteger(), 2);
    state->setVibe(99); // out of range: nothing changes
    EXPECT_EQ(state->vibe(), 6);

    AdventureScreenState reopened;
    reopened.start();
    ASSERT_TRUE(waitFor([&] { return reopened.fateLevel() == 2; }));
    EXPECT_EQ(reopened.tuningSummary(), QStringLiteral("🫖 Chill  •  Solo  •  Wild"));
}

TEST_F(AdventureScreenStateTest, ARecentDestinationIsChosenAndEditingDropsIt) {
    preferences.values[LibraryKeys::recentDestinations] = QStringLiteral(
        R"([{"place_id":"","name":"Lisbon","visited_at":"2026-03-01T18:04:05.123Z"}])");
    startAndLoad();
    ASSERT_EQ(state->recentChips(), QStringList{QStringLiteral("Lisbon")});
    state->useRecentDestination(0);
    EXPECT_EQ(state->location(), QStringLiteral("Lisbon"));
    EXPECT_TRUE(state->hasSelectedPlace());
    ASSERT_TRUE(waitFor([&] { return !state->scouting(); }));
    EXPECT_EQ(state->scoutText(),
              QStringLiteral("Curated wild cards are ready. Local picks appear when scouting is available."));
    type(QStringLiteral("Lisbo"));
    EXPECT_FALSE(state->hasSelectedPlace());
}

TEST_F(AdventureScreenStateTest, ClosingWhileAFindWaitsPushesNoWheelAndRemembersNothing) {
    // Holds the second lookup until the test lets it go. (QCoro awaits a copy
    // of the awaiter, so the handle is kept outside it.)
    std::coroutine_handle<> waiter;
    struct Gate {
        std::coroutine_handle<>* slot;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { *slot = handle; }
        void await_resume() const noexcept {}
    };
    state->setSuggestionLookup([](QString, QString) -> QCoro::Task<std::vector<AdventurePlaceSuggestion>> {
        co_return std::vector<AdventurePlaceSuggestion>{{QStringLiteral("p9"), QStringLiteral("Bergen"), {}}};
    });
    bool firstScout = true;
    state->setNearbyLookup([&](QString, QString, AdventureScoutPreferences)
                               -> QCoro::Task<std::vector<NearbyAdventurePlace>> {
        if (!std::exchange(firstScout, false)) {
            co_await Gate{&waiter};
        }
        co_return {};
    });
    startAndLoad();
    type(QStringLiteral("Berg"));
    ASSERT_TRUE(waitFor([&] { return !state->suggestions().empty(); }));
    state->chooseSuggestion(0);
    ASSERT_TRUE(waitFor([&] { return !state->scouting(); }));
    state->find();
    ASSERT_TRUE(waitFor([&] { return bool(waiter); }));
    state->close();
    waiter.resume();
    QTest::qWait(100);
    EXPECT_EQ(wheels, 0);
    EXPECT_FALSE(preferences.values.contains(LibraryKeys::recentDestinations));
}

TEST_F(AdventureScreenStateTest, TheGuestbookSheetAddsListsAndDeletesMemories) {
    startAndLoad();
    AdventureGuestbookSheetState sheet;
    sheet.setScreen(state.get());
    sheet.setPlace(QString(), QStringLiteral("Kyoto"));
    sheet.reload();
    ASSERT_TRUE(waitFor([&] { return !sheet.loading(); }));
    QSignalSpy saved(&sheet, &AdventureGuestbookSheetState::saved);
    sheet.save(QStringLiteral("Ana"), QStringLiteral("   "));
    EXPECT_FALSE(sheet.saving());
    sheet.setRating(9);
    EXPECT_EQ(sheet.rating(), 5);
    sheet.setRating(3);
    sheet.save(QStringLiteral("Ana"), QStringLiteral("<a href=\"javascript:x\">Tea</a> at dawn"));
    EXPECT_TRUE(sheet.saving());
    ASSERT_TRUE(waitFor([&] { return saved.size() == 1 && sheet.entries().size() == 1; }));
    EXPECT_FALSE(sheet.saving());
    const QVariantMap row = sheet.entriesModel()[0].toMap();
    EXPECT_EQ(row[QStringLiteral("title")].toString(), QStringLiteral("Ana  ★★★"));
    // Stored and shown as typed: the view draws it as plain text.
    EXPECT_EQ(row[QStringLiteral("note")].toString(), QStringLiteral("<a href=\"javascript:x\">Tea</a> at dawn"));
    EXPECT_EQ(row[QStringLiteral("shareDetail")].toString(), QStringLiteral("Kyoto · ★★★"));

    // The same destination typed differently shares the memories.
    AdventureGuestbookSheetState other;
    other.setScreen(state.get());
    other.setPlace(QString(), QStringLiteral("  kyoto "));
    other.reload();
    ASSERT_TRUE(waitFor([&] { return !other.loading(); }));
    EXPECT_EQ(other.entries().size(), 1u);

    // A failed write keeps the note for another try and reports nothing as saved.
    preferences.failWrites = true;
    sheet.save(QString(), QStringLiteral("lost?"));
    ASSERT_TRUE(waitFor([&] { return !sheet.saving(); }));
    EXPECT_EQ(saved.size(), 1);
    preferences.failWrites = false;

    sheet.remove(sheet.entries()[0].id);
    ASSERT_TRUE(waitFor([&] { return sheet.entries().empty(); }));
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

TEST(AdventureHeroPainter, ReducedMotionHoldsTheStillFrameUntilItIsTurnedOff) {
    auto& settings = engine::PlatformSettings::instance();
    settings.setReducedMotion(false);
    AdventureHeroPainter hero;
    hero.setSize(QSizeF(112, 112));
    hero.setProgress(0.5);
    EXPECT_DOUBLE_EQ(hero.progress(), 0.5);
    EXPECT_NEAR(hero.discRotation(), 0.14 * 180, 1e-9);

    settings.setReducedMotion(true);
    EXPECT_TRUE(hero.reducedMotion());
    EXPECT_DOUBLE_EQ(hero.progress(), 0.18);
    hero.setProgress(0.7); // the loop's ticks change nothing now
    EXPECT_DOUBLE_EQ(hero.progress(), 0.18);

    settings.setReducedMotion(false);
    hero.setProgress(0.7);
    EXPECT_DOUBLE_EQ(hero.progress(), 0.7);
    // Food's badge, a full turn on from the right of the centre.
    hero.setProgress(1.0);
    EXPECT_NEAR(hero.badgeCentre(0).x(), 56 + 0.42 * 112, 1e-9);
    EXPECT_NEAR(hero.badgeCentre(0).y(), 56, 1e-9);
}

} // namespace
} // namespace velmora
