/*
 * Converts a nearby place to JSON and back under the same nine keys, so a key renamed in one
 * direction must be renamed in the other. Entries already stored under the old key would lose that
 * value when read.
 */
#include "app/adventure/nearby_adventure_place.h"

#include "app/adventure/adventure_json.h"

namespace velmora {

using nlohmann::ordered_json;

ordered_json NearbyAdventurePlace::toJson() const {
    ordered_json object = ordered_json::object();
    object["place_id"] = placeId.toStdString();
    object["label"] = label.toStdString();
    object["google_maps_uri"] = googleMapsUri.toStdString();
    object["category"] = category.toStdString();
    object["address"] = address.toStdString();
    // Tests for presence, not for the value: a rating of 0 is written, while an absent one leaves
    // no key.
    if (rating) {
        object["rating"] = *rating;
    }
    if (reviewCount) {
        object["review_count"] = *reviewCount;
    }
    if (priceLevel) {
        object["price_level"] = *priceLevel;
    }
    if (openNow) {
        object["open_now"] = *openNow;
    }
    return object;
}

NearbyAdventurePlace NearbyAdventurePlace::fromJson(const ordered_json& object) {
    using namespace adventure_json;
    NearbyAdventurePlace place;
    place.placeId = textMember(object, "place_id");
    place.label = textMember(object, "label");
    place.googleMapsUri = textMember(object, "google_maps_uri");
    place.category = textMember(object, "category");
    place.address = textMember(object, "address");
    place.rating = asDouble(member(object, "rating"));
    place.reviewCount = asInt(member(object, "review_count"));
    place.priceLevel = asInt(member(object, "price_level"));
    // The type check comes first because get<bool>() throws on other types. A 1 or "true"
    // therefore leaves openNow absent.
    if (const ordered_json* open = member(object, "open_now");
        open != nullptr && open->is_boolean()) {
        place.openNow = open->get<bool>();
    }
    return place;
}

} // namespace velmora
