/*
 * Maps each race actor to its name, marker letter, colour and opponent. Each function tests for
 * the player and treats any other value as Fate, so a third actor would need changes in all of
 * them.
 */
#include "app/minigames/ladder/ladder_race_actor.h"

#include "app/minigames/minigame_colors.h"

namespace velmora {

QString raceActorName(RaceActor actor) {
    return actor == RaceActor::player ? QStringLiteral("You") : QStringLiteral("Fate");
}

QString raceActorMarker(RaceActor actor) {
    return actor == RaceActor::player ? QStringLiteral("Y") : QStringLiteral("F");
}

QColor raceActorColor(RaceActor actor) {
    return QColor(actor == RaceActor::player ? minigame_colors::tealAccent
                                             : minigame_colors::pinkAccent);
}

RaceActor raceRival(RaceActor actor) {
    return actor == RaceActor::player ? RaceActor::fate : RaceActor::player;
}

} // namespace velmora
