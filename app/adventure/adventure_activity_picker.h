#pragma once

#include "app/adventure/adventure_activity.h"
#include "app/adventure/adventure_random.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace velmora {

// Up to 24 distinct (ignoring case) activity names for a typed destination, in
// weighted random order: first up to 8 draws among the rows the destination
// boosts, then a fill over the rest of the catalogue. Each preferred tag a row
// matches adds 18 to its weight. Reads only the catalogue; never fails.
QStringList pickActivitiesForLocation(const QString& location, const QStringList& preferredTags,
                                      AdventureRandom& random);

// The steps of the pick, exposed for tests.
namespace activity_picking {

inline constexpr int kLocalDraws = 8;
inline constexpr int kMaxPicks = 24;
inline constexpr int kPreferenceBonus = 18;

// An activity and its draw weight, alive for one pick.
struct WeightedActivity {
    const AdventureActivity* activity;
    int weight;
};

// Lower case; every run outside a-z0-9 (non-ASCII included) becomes one "_";
// one leading and one trailing "_" removed.
QString normalizeLocation(const QString& text);

// Sum of the city and region bonuses whose normalised key equals the
// normalised location or is contained in it.
int locationBoostFor(const AdventureActivity& activity, const QString& normalizedLocation);

// 18 per preferred tag the row carries or its name matches by keyword.
int preferenceBoostFor(const AdventureActivity& activity, const QStringList& preferredTags);

// Whether the lower-cased name holds one of the tag's keywords (for a tag
// without a word list: the tag with "_" read as a space).
bool labelMatchesTag(const QString& lowerName, const QString& tag);

// Removes and returns one entry, chosen with probability proportional to its
// weight; the pool must not be empty.
WeightedActivity pullWeighted(std::vector<WeightedActivity>& pool, AdventureRandom& random);

} // namespace activity_picking
} // namespace velmora
