/*
 * Converts a guestbook entry to and from JSON and brings any stored rating into 1..5. Reading goes
 * through textMember and clampRating, so damaged members turn into defaults instead of errors.
 */
#include "app/adventure/adventure_guestbook_entry.h"

#include "app/adventure/adventure_json.h"

#include <algorithm>
#include <cmath>

namespace velmora {

using nlohmann::ordered_json;

int AdventureGuestbookEntry::clampRating(const ordered_json* value) {
    if (value != nullptr && value->is_number_float()) {
        // Clamped before truncating: a huge real has no integer to convert to.
        return std::max(1, int(std::trunc(std::clamp(value->get<double>(), 0.0, 5.0))));
    }
    if (value != nullptr && value->is_number_integer()) {
        // Unsigned values are clamped in their own type, since one above the signed 64-bit range
        // could turn negative and end as 1 instead of 5.
        if (value->is_number_unsigned()) {
            return int(std::clamp<std::uint64_t>(value->get<std::uint64_t>(), 1, 5));
        }
        return int(std::clamp<qint64>(value->get<qint64>(), 1, 5));
    }
    bool ok = false;
    const qint64 parsed = adventure_json::textForm(value).toLongLong(&ok, 10);
    // The text "4" gives 4 and "9" gives 5; "4.5" is not an integer and falls back to 5.
    return ok ? int(std::clamp<qint64>(parsed, 1, 5)) : 5;
}

ordered_json AdventureGuestbookEntry::toJson() const {
    ordered_json object = ordered_json::object();
    object["id"] = id.toStdString();
    object["place_key"] = placeKey.toStdString();
    object["place_name"] = placeName.toStdString();
    object["display_name"] = displayName.toStdString();
    object["note"] = note.toStdString();
    object["rating"] = rating;
    object["created_at"] = formatAdventureTime(createdAt).toStdString();
    return object;
}

AdventureGuestbookEntry AdventureGuestbookEntry::fromJson(const ordered_json& object) {
    using namespace adventure_json;
    AdventureGuestbookEntry entry;
    entry.id = textMember(object, "id");
    entry.placeKey = textMember(object, "place_key");
    entry.placeName = textMember(object, "place_name");
    // Looked up as a member because textMember would read a missing name as empty and hide that it
    // was absent.
    const ordered_json* displayName = member(object, "display_name");
    entry.displayName = displayName == nullptr || displayName->is_null() ? QStringLiteral("Guest")
                                                                         : textForm(displayName);
    entry.note = textMember(object, "note");
    entry.rating = clampRating(member(object, "rating"));
    entry.createdAt = parseAdventureTimeOrEpoch(textMember(object, "created_at"));
    return entry;
}

} // namespace velmora
