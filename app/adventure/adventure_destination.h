#pragma once

#include "app/adventure/adventure_time.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace velmora {

// One recent destination: typed (empty place id) or chosen from a place.
struct AdventureDestination {
    QString placeId;
    QString name;
    AdventureTime visitedAt;

    // {"place_id", "name", "visited_at"}, the time in UTC ISO 8601.
    nlohmann::ordered_json toJson() const;
    // Never fails: missing texts read as empty, a bad time as the 1970 epoch.
    static AdventureDestination fromJson(const nlohmann::ordered_json& object);

    friend bool operator==(const AdventureDestination&, const AdventureDestination&) = default;
};

} // namespace velmora
