#pragma once

#include "app/adventure/nearby_adventure_place.h"

#include <QString>

namespace velmora::adventure_screen {

inline constexpr int kDebounceMs = 450;
inline constexpr int kMinLookupLength = 3;
inline constexpr int kMaxRecentChips = 4;
inline constexpr int kMaxSuggestionRows = 5;
inline constexpr double kMaxContentWidth = 960;
inline constexpr double kWideFrom = 760;
inline constexpr double kPanelSideBySideFrom = 660;
inline constexpr double kGridGap = 10;

// Compact when the body is under 620 tall, or under 760 while text is scaled
// above 1.15.
bool isCompact(double height, double textScale);
// Wide when at least 760 wide and not compact.
bool isWide(double width, double height, double textScale);

double introTitleSize(bool compact);
double introTextSize(bool compact);
double findButtonHeight(bool compact);
double suggestionBoxMaxHeight(bool compact);

// The local scout grid: 3 columns and 6 places from 760 wide, else 1 and 4.
int placeColumns(double cardWidth);
int maxPlaces(double cardWidth);
double placeCellWidth(double cardWidth, int columns);

// The place card's one-line meta: category, "★ 4.6 (12)", "$$", "OPEN" or
// "CLOSED", each only when known, joined by "  ·  ".
QString placeMeta(const NearbyAdventurePlace& place);

// Japan, Kyoto, Tokyo or San Francisco anywhere in the destination, or the
// whole destination "sf": the reveal sound's garden variant.
bool feelsGardenish(const QString& destination);

// "<microseconds since the epoch>-<random 0..2^32-1>".
QString sessionToken(qint64 epochMicros, quint32 random);

} // namespace velmora::adventure_screen
