#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace velmora {

// What the user tuned: the vibe (surprise, food, culture, outdoors, play,
// night, chill), the company (anyone, solo, date, crew, family) and the fate
// level 0..2.
struct AdventureScoutPreferences {
    QString vibe = QStringLiteral("surprise");
    QString company = QStringLiteral("anyone");
    int wildness = 1;

    // {"vibe", "company", "wildness"}, the wildness clamped to 0..2.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const AdventureScoutPreferences&,
                           const AdventureScoutPreferences&) = default;
};

} // namespace velmora
