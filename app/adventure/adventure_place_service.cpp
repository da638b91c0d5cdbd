/*
 * Answers place lookups without a network: input not worth looking up gives an empty list, other
 * input an exception.
 */
#include "app/adventure/adventure_place_service.h"

#include "app/adventure/adventure_place_exception.h"

namespace velmora {

QCoro::Task<std::vector<NearbyAdventurePlace>>
AdventurePlaceService::nearbyAdventures(QString placeId, QString /*sessionToken*/,
                                        AdventureScoutPreferences /*preferences*/) const {
    if (placeId.isEmpty()) {
        co_return std::vector<NearbyAdventurePlace>{};
    }
    // Thrown inside a coroutine, so it is kept in the task and reaches the caller at co_await, not
    // at the call.
    throw AdventurePlaceException(kNearbyDisabledMessage);
}

QCoro::Task<std::vector<AdventurePlaceSuggestion>>
AdventurePlaceService::autocomplete(QString text, QString /*sessionToken*/) const {
    if (text.trimmed().size() < 3) {
        co_return std::vector<AdventurePlaceSuggestion>{};
    }
    throw AdventurePlaceException(kSuggestionsDisabledMessage);
}

} // namespace velmora
