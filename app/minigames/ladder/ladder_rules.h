#pragma once

#include "app/minigames/ladder/ladder_race_actor.h"
#include "app/minigames/ladder/ladder_race_tile_outcome.h"
#include "app/minigames/ladder/ladder_racer.h"
#include "app/tactile/seeded_random.h"

#include <QString>

namespace velmora {

// One roll resolved: the rung the climb (or slip) reached, the landing
// outcome there, and the turn's whole message.
struct LadderRollResolution {
    int reachedRung = 0;
    RaceTileOutcome outcome;
    QString message;
};

// The lucky ladder's rules, without state or timing. The mystery draw comes
// from the race's plain generator.
class LadderRules {
public:
    // Climb resolution and landing rule for one face (1 to 6) of `actor`,
    // whose state is `racer`, against the rival's rung. ArgumentError for a
    // face or rung out of range.
    static LadderRollResolution resolveRoll(RaceActor actor, int face, const LadderRacer& racer,
                                            int rivalPosition, SeededRandom& random);

    // The rung's effect applies once; it never triggers the effect of the
    // rung it moves the racer to.
    static RaceTileOutcome applyTile(int rung, int shields, bool doubleNext, bool snared,
                                     SeededRandom& random);
    // The mystery rung: draws 0 to 4 from `random`.
    static RaceTileOutcome applyMystery(int rung, int shields, bool doubleNext, bool snared,
                                        SeededRandom& random);
    // The mystery rung for a known draw (0 to 4).
    static RaceTileOutcome applyMystery(int rung, int shields, bool doubleNext, bool snared,
                                        int draw);
};

} // namespace velmora
