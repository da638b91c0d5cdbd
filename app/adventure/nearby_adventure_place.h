#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace velmora {

// One real place near a destination, as a lookup reports it and as the saved
// places keep it.
struct NearbyAdventurePlace {
    QString placeId;
    QString label;
    // A maps link; may be empty.
    QString googleMapsUri;
    QString category;
    QString address;
    std::optional<double> rating;
    std::optional<qint64> reviewCount;
    std::optional<qint64> priceLevel;
    std::optional<bool> openNow;

    // The five texts always, the optional fields only when present.
    nlohmann::ordered_json toJson() const;
    // Never fails: missing or mistyped values fall back to empty or absent.
    static NearbyAdventurePlace fromJson(const nlohmann::ordered_json& object);

    friend bool operator==(const NearbyAdventurePlace&, const NearbyAdventurePlace&) = default;
};

} // namespace velmora
