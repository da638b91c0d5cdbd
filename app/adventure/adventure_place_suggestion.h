#pragma once

#include <QString>

namespace velmora {

// One place suggested while typing a destination; a recent destination is
// turned into one too (its place id and name, no secondary text).
struct AdventurePlaceSuggestion {
    QString placeId;
    QString label;
    // Shown nowhere.
    QString secondaryText;

    friend bool operator==(const AdventurePlaceSuggestion&,
                           const AdventurePlaceSuggestion&) = default;
};

} // namespace velmora
