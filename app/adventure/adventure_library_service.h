#pragma once

#include "app/adventure/adventure_destination.h"
#include "app/adventure/adventure_time.h"
#include "app/adventure/nearby_adventure_place.h"
#include "app/services/history_write_queue.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <vector>

namespace velmora {

// The recent destinations (newest 6) and the saved places (newest 50), each
// one JSON array in the preferences store, read afresh by every call and
// rewritten whole on every change. Undecodable or mistyped stored data reads
// as empty or without the bad elements. A failed store read or write raises
// ChannelFailure; a change whose read failed writes nothing. Changes made
// through one service take turns, so overlapping ones keep each other's work.
class AdventureLibraryService {
public:
    struct Keys {
        static inline const QString recentDestinations =
            QStringLiteral("adventure_recent_destinations_v1");
        static inline const QString favoritePlaces = QStringLiteral("adventure_favorite_places_v1");
    };
    static constexpr int kMaxRecentDestinations = 6;
    static constexpr int kMaxFavorites = 50;

    explicit AdventureLibraryService(AdventureClock clock = adventureSystemNow);

    // Newest first; entries with a blank name dropped.
    QCoro::Task<std::vector<AdventureDestination>> recentDestinations();
    // Puts the destination first, replacing an older entry with the same key
    // ("place:<id>" when the place id is set, else "name:<lower-cased name>").
    // Nothing happens for a blank name.
    QCoro::Task<void> rememberDestination(QString name, QString placeId);

    // Newest first; entries without a place id or label dropped.
    QCoro::Task<std::vector<NearbyAdventurePlace>> favorites();
    // Saves the place first, or removes it when saved already. True when it is
    // saved afterwards; false (storing nothing) for an empty place id.
    QCoro::Task<bool> toggleFavorite(NearbyAdventurePlace place);

    static QString destinationKey(const QString& name, const QString& placeId);

private:
    static QCoro::Task<std::vector<AdventureDestination>> readRecentDestinations();
    static QCoro::Task<std::vector<NearbyAdventurePlace>> readFavorites();

    // Shared with running operations, which may outlive the service when its
    // screen closes meanwhile.
    struct State {
        AdventureClock clock;
        HistoryWriteQueue queue;
    };
    std::shared_ptr<State> _state;
};

} // namespace velmora
