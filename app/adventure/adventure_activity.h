#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace velmora {

// One row of the activity catalogue. Boost keys are location keys: lowercase
// words joined by "_" (`san_francisco`), already in the form that
// normalizeAdventureLocation gives.
struct AdventureActivity {
    QString name;
    int baseWeight = 10;
    // Added when the destination names the city.
    QMap<QString, int> cityBoosts;
    // Added when the destination names the region or country.
    QMap<QString, int> regionBoosts;
    // Lowercase tags, read by the preference boost and the wheel's workshop.
    QStringList tags;
};

} // namespace velmora
