#pragma once

#include "app/adventure/nearby_adventure_place.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace velmora {

// At most this many options go to the wheel.
inline constexpr int kMaxAdventureOptions = 8;

// The curated choices, in order, that the destination and the nearby places
// give a local sign for: a coast for whale watching, a cave region for cave
// tours, a hot-spring country for a bathhouse, and so on. Niche museums (wax,
// spy, ...) need their word in the local text.
QStringList refineCuratedAdventureChoices(const QStringList& curatedChoices,
                                          const QString& destination,
                                          const std::vector<NearbyAdventurePlace>& nearby);

// Up to 8 distinct (ignoring case), trimmed, non-empty labels: the first
// round(share × 8) nearby places, then the curated choices, then the rest of
// the nearby places. The share is clamped to 0..1.
QStringList blendAdventureChoices(const QStringList& curatedChoices,
                                  const std::vector<NearbyAdventurePlace>& nearby,
                                  double nearbyShare);

// The places sorted (stably) by how many preferred tags their category and
// label mention, most first; unchanged without preferred tags.
std::vector<NearbyAdventurePlace>
rankNearbyAdventurePlaces(const std::vector<NearbyAdventurePlace>& places,
                          const QStringList& preferredTags);

namespace adventure_evidence {

// Lower case; runs outside a-z0-9 become one space; trimmed.
QString normalize(const QString& text);

// Whether a curated choice may stay, given the normalised local text.
bool curatedChoiceHasLocalEvidence(const QString& choice, const QString& normalizedLocalText);

} // namespace adventure_evidence
} // namespace velmora
