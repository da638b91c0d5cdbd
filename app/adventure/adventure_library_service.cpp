/*
 * Keeps two capped, newest-first lists in the preferences store. A change enters the queue, reads
 * the list again, builds a new array with the fresh entry in front and writes it, holding its turn
 * until the write is done. Both lists share one queue, so changing a favourite also waits for a
 * destination being stored; plain reads do not queue. Entries the readers skip are missing from
 * the next rewrite, which removes them from the store.
 */
#include "app/adventure/adventure_library_service.h"

#include "app/adventure/adventure_json.h"
#include "app/platform/preferences_store.h"

#include <algorithm>

namespace velmora {

using nlohmann::ordered_json;

AdventureLibraryService::AdventureLibraryService(AdventureClock clock)
    : _state(std::make_shared<State>()) {
    _state->clock = std::move(clock);
}

// A set id wins over the name and keeps its case, so one name stored with and without an id makes
// two entries. A blank id with " Rome " gives "name:rome".
QString AdventureLibraryService::destinationKey(const QString& name, const QString& placeId) {
    const QString id = placeId.trimmed();
    if (!id.isEmpty()) {
        return QStringLiteral("place:") + id;
    }
    return QStringLiteral("name:") + name.trimmed().toLower();
}

QCoro::Task<std::vector<AdventureDestination>> AdventureLibraryService::recentDestinations() {
    return readRecentDestinations();
}

QCoro::Task<std::vector<AdventureDestination>> AdventureLibraryService::readRecentDestinations() {
    const auto stored = co_await PreferencesStore::instance().getString(Keys::recentDestinations);
    std::vector<AdventureDestination> destinations;
    for (const ordered_json& object : adventure_json::decodeObjectList(stored)) {
        AdventureDestination destination = AdventureDestination::fromJson(object);
        if (destination.name.trimmed().isEmpty()) {
            continue;
        }
        destinations.push_back(std::move(destination));
        // Counted after the blank-name check, so skipped entries do not use up places.
        if (destinations.size() == std::size_t(kMaxRecentDestinations)) {
            break;
        }
    }
    co_return destinations;
}

QCoro::Task<void> AdventureLibraryService::rememberDestination(QString name, QString placeId) {
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty()) {
        co_return;
    }
    // The coroutine must not touch `this` after a suspension, as the service may be gone. Declared
    // before `turn`, this copy is also destroyed after it, so the queue outlives the turn.
    const std::shared_ptr<State> state = _state;
    // Taken before waiting in the queue, so the wait does not shift the timestamp.
    const AdventureTime now = state->clock();
    const auto turn = co_await state->queue.enter();
    // Reading must follow entering the queue; an earlier read could miss the change just ahead and
    // overwrite it.
    const std::vector<AdventureDestination> current = co_await readRecentDestinations();
    const QString key = destinationKey(trimmedName, placeId);
    ordered_json list = ordered_json::array();
    list.push_back(AdventureDestination{placeId.trimmed(), trimmedName, now}.toJson());
    // With six stored, a new destination keeps the first five and drops the oldest; a repeated one
    // only moves to the front, leaving six.
    for (const AdventureDestination& destination : current) {
        if (list.size() == std::size_t(kMaxRecentDestinations)) {
            break;
        }
        if (destinationKey(destination.name, destination.placeId) != key) {
            list.push_back(destination.toJson());
        }
    }
    co_await PreferencesStore::instance().setString(Keys::recentDestinations,
                                                    adventure_json::encodeArray(list));
}

QCoro::Task<std::vector<NearbyAdventurePlace>> AdventureLibraryService::favorites() {
    return readFavorites();
}

QCoro::Task<std::vector<NearbyAdventurePlace>> AdventureLibraryService::readFavorites() {
    const auto stored = co_await PreferencesStore::instance().getString(Keys::favoritePlaces);
    std::vector<NearbyAdventurePlace> places;
    for (const ordered_json& object : adventure_json::decodeObjectList(stored)) {
        NearbyAdventurePlace place = NearbyAdventurePlace::fromJson(object);
        if (place.placeId.isEmpty() || place.label.isEmpty()) {
            continue;
        }
        places.push_back(std::move(place));
        if (places.size() == std::size_t(kMaxFavorites)) {
            break;
        }
    }
    co_return places;
}

QCoro::Task<bool> AdventureLibraryService::toggleFavorite(NearbyAdventurePlace place) {
    if (place.placeId.isEmpty()) {
        co_return false;
    }
    const std::shared_ptr<State> state = _state;
    const auto turn = co_await state->queue.enter();
    const std::vector<NearbyAdventurePlace> current = co_await readFavorites();
    // Decided from the list read within this turn, so two quick toggles of an unsaved place save
    // it and then remove it.
    const bool wasSaved = std::any_of(current.begin(), current.end(), [&](const auto& saved) {
        return saved.placeId == place.placeId;
    });
    ordered_json list = ordered_json::array();
    if (!wasSaved) {
        list.push_back(place.toJson());
    }
    // For a removal this only filters the place out; for an addition to 50 saved places, the last
    // one falls off.
    for (const NearbyAdventurePlace& saved : current) {
        if (list.size() == std::size_t(kMaxFavorites)) {
            break;
        }
        if (saved.placeId != place.placeId) {
            list.push_back(saved.toJson());
        }
    }
    co_await PreferencesStore::instance().setString(Keys::favoritePlaces,
                                                    adventure_json::encodeArray(list));
    co_return !wasSaved;
}

} // namespace velmora
