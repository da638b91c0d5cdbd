#pragma once

#include "app/adventure/adventure_activity.h"

#include <QStringList>

#include <vector>

namespace velmora {

// The built-in catalogue: 28 curated rows with boosts and tags, then 248
// generic rows (base weight 10, no boosts, no tags). Built once on first use
// and never changed; no two names are equal ignoring case. The order is part
// of the contract: the wheel reads it too.
const std::vector<AdventureActivity>& adventureCatalog();

// The catalogue's names in catalogue order. Copy before changing.
const QStringList& allActivities();

} // namespace velmora
