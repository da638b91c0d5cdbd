#pragma once

#include "app/minigames/ladder/ladder_race_actor.h"
#include "app/minigames/ladder/ladder_racer.h"
#include "app/tactile/seeded_random.h"

#include <QString>

#include <optional>

namespace velmora {

// What one applied roll did to the race.
struct LadderRollReport {
    RaceActor actor = RaceActor::player;
    int face = 0;
    // The acting racer's rung before and after the roll (after a swap, the
    // rival's old rung).
    int fromRung = 0;
    int toRung = 0;
    bool swapped = false;
    // The rival's rung after the roll.
    int rivalRung = 0;
    // The acting racer stands on rung 24.
    bool won = false;
    // A momentum roll is granted: the same racer rolls again at once.
    bool rollAgain = false;
    QString message;
};

// Both racers' rule state and roll counts, and how a roll, a swap, momentum
// and the win change them. No timing: the race screen chains the rolls,
// animates the markers and pays out the prize.
class LadderRace {
public:
    // Extra rolls one turn may grant; a roll-again reached on the roll after
    // them is ignored.
    static constexpr int kMaxMomentumRolls = 3;

    const LadderRacer& racer(RaceActor actor) const;
    int rolls(RaceActor actor) const;
    // The last rolled face; 0 before the first roll.
    int lastRoll() const { return _lastRoll; }
    std::optional<RaceActor> winner() const;

    // Applies `face` for `actor`; `momentumDepth` counts the extra rolls
    // already made this turn (0 for the turn's own roll). StateError once the
    // race has a winner.
    LadderRollReport applyRoll(RaceActor actor, int face, SeededRandom& random,
                               int momentumDepth = 0);

    // The turn's message followed by " Momentum: <name> rolls again.".
    static QString momentumMessage(RaceActor actor, const QString& message);

private:
    LadderRacer& racerRef(RaceActor actor);

    LadderRacer _player;
    LadderRacer _fate;
    int _playerRolls = 0;
    int _fateRolls = 0;
    int _lastRoll = 0;
};

} // namespace velmora
