/*
 * Builds the preferences' JSON with keys in insertion order; the wildness is clamped, while the
 * names pass through unchecked.
 */
#include "app/adventure/adventure_scout_preferences.h"

#include <algorithm>

namespace velmora {

nlohmann::ordered_json AdventureScoutPreferences::toJson() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["vibe"] = vibe.toStdString();
    object["company"] = company.toStdString();
    object["wildness"] = std::clamp(wildness, 0, 2);
    return object;
}

} // namespace velmora
