#pragma once

#include "app/adventure/adventure_guestbook_entry.h"

#include <QString>

namespace velmora::adventure_guestbook_text {

// The fixed texts the guestbook sheet builds from an entry.

// As many "★" as the rating.
QString stars(int rating);
// "<display name>  ★★★" on a memory card.
QString cardTitle(const AdventureGuestbookEntry& entry);
// The share card's detail: "<place name> · ★★★".
QString shareDetail(const QString& placeName, int rating);
// The share card's statistics line: "<display name> · M/D/YYYY", the creation
// date in UTC without leading zeros.
QString shareStatistic(const AdventureGuestbookEntry& entry);
// "1 star", "2 stars", ...
QString starTooltip(int stars);

} // namespace velmora::adventure_guestbook_text
