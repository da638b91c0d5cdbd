// The adventure stores as their services read them: recent destinations,
// favourite places and the guestbook, all given the same stored text.
#include "app/adventure/adventure_guestbook_service.h"
#include "app/adventure/adventure_library_service.h"
#include "fuzz_support.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"

using namespace velmora;

// Puts the input under two preference keys, lets the library service read both lists back, and
// decodes the same text as a guestbook. Destinations and guestbook entries must come through a
// trip to JSON and back unchanged, while places just have to make the trip without a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::application();
    const QString stored = fuzz::text(data, size);

    testing::FakePreferences preferences;
    preferences.values[AdventureLibraryService::Keys::recentDestinations] = stored;
    preferences.values[AdventureLibraryService::Keys::favoritePlaces] = stored;
    // A fixed clock leaves the input as what varies between runs, so a failing input can be
    // replayed.
    const AdventureTime now{std::chrono::seconds{1767225600}};
    AdventureLibraryService library([now] { return now; });
    for (const AdventureDestination& destination : testing::runTask(library.recentDestinations())) {
        fuzz::require(AdventureDestination::fromJson(destination.toJson()) == destination);
    }
    for (const NearbyAdventurePlace& place : testing::runTask(library.favorites())) {
        (void)NearbyAdventurePlace::fromJson(place.toJson());
    }
    // Comes after both reads, so that they see the input's text before this call can change the
    // store.
    testing::runTask(library.rememberDestination(QStringLiteral("Kyoto"), QString()));

    const AdventureGuestbookService::Decoded decoded = AdventureGuestbookService::decode(stored);
    for (const AdventureGuestbookEntry& entry : decoded.entries) {
        fuzz::require(AdventureGuestbookEntry::fromJson(entry.toJson()) == entry);
    }
    return 0;
}
