/*
 * Converts a recent destination to and from a JSON object, with the time as text; the member names
 * written by toJson must stay the ones fromJson reads, or the values come back empty.
 */
#include "app/adventure/adventure_destination.h"

#include "app/adventure/adventure_json.h"

namespace velmora {

nlohmann::ordered_json AdventureDestination::toJson() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["place_id"] = placeId.toStdString();
    object["name"] = name.toStdString();
    object["visited_at"] = formatAdventureTime(visitedAt).toStdString();
    return object;
}

AdventureDestination AdventureDestination::fromJson(const nlohmann::ordered_json& object) {
    using adventure_json::textMember;
    return {textMember(object, "place_id"), textMember(object, "name"),
            parseAdventureTimeOrEpoch(textMember(object, "visited_at"))};
}

} // namespace velmora
