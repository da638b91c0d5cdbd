#pragma once

#include "app/adventure/adventure_place_suggestion.h"
#include "app/adventure/adventure_scout_preferences.h"
#include "app/adventure/nearby_adventure_place.h"

#include <QCoroTask>
#include <QString>

#include <vector>

namespace velmora {

// The place lookups of the adventure picker. Both are switched off in this
// build: they make no network call and fail with AdventurePlaceException
// saying so, except for inputs that would not be looked up anyway.
class AdventurePlaceService {
public:
    static inline const QString kNearbyDisabledMessage =
        QStringLiteral("Nearby place scouting is not enabled in this build");
    static inline const QString kSuggestionsDisabledMessage =
        QStringLiteral("Live place suggestions are not enabled in this build");

    // Empty for an empty place id; otherwise fails.
    QCoro::Task<std::vector<NearbyAdventurePlace>>
    nearbyAdventures(QString placeId, QString sessionToken,
                     AdventureScoutPreferences preferences) const;

    // Empty for text shorter than 3 characters after trimming; otherwise fails.
    QCoro::Task<std::vector<AdventurePlaceSuggestion>> autocomplete(QString text,
                                                                    QString sessionToken) const;
};

} // namespace velmora
