#pragma once

#include <QColor>
#include <QString>

namespace velmora {

// The two racers of the lucky ladder, in turn order.
enum class RaceActor { player, fate };

// "You" or "Fate".
QString raceActorName(RaceActor actor);
// The board marker letter: "Y" or "F".
QString raceActorMarker(RaceActor actor);
// Teal accent for the player, pink accent for Fate.
QColor raceActorColor(RaceActor actor);
RaceActor raceRival(RaceActor actor);

} // namespace velmora
