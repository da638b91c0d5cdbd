#pragma once

#include "app/adventure/adventure_time.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace velmora {

// One private travel memory of one place.
struct AdventureGuestbookEntry {
    // "adventure-note-v1-" and 64 lowercase hex digits of a content digest.
    QString id;
    // "place:<id>" or "name:<normalised name>".
    QString placeKey;
    QString placeName;
    // At most 32 characters.
    QString displayName;
    // At most 240 characters.
    QString note;
    // 1..5.
    int rating = 5;
    AdventureTime createdAt;

    // Keys in the order id, place_key, place_name, display_name, note,
    // rating, created_at.
    nlohmann::ordered_json toJson() const;
    // Never fails: missing texts read as empty ("Guest" for the display name),
    // the rating is clamped, a bad time reads as the 1970 epoch.
    static AdventureGuestbookEntry fromJson(const nlohmann::ordered_json& object);

    // A number's integer part, else the text form parsed as a decimal integer
    // (5 when that fails), clamped to 1..5.
    static int clampRating(const nlohmann::ordered_json* value);

    friend bool operator==(const AdventureGuestbookEntry&,
                           const AdventureGuestbookEntry&) = default;
};

} // namespace velmora
