/*
 * Applies rolls to the two racers and reports what changed. LadderRules works out the outcome of a
 * face; this code writes it to the racers, carries out swaps and limits momentum. The winner is
 * not stored but derived from the positions, so it cannot disagree with them. The caller uses
 * rollAgain in the report to decide whether to call again with a higher momentumDepth.
 */
#include "app/minigames/ladder/ladder_race.h"

#include "app/minigames/ladder/ladder_race_tile.h"
#include "app/minigames/ladder/ladder_rules.h"
#include "app/platform/errors.h"

namespace velmora {

const LadderRacer& LadderRace::racer(RaceActor actor) const {
    return actor == RaceActor::player ? _player : _fate;
}

LadderRacer& LadderRace::racerRef(RaceActor actor) {
    return actor == RaceActor::player ? _player : _fate;
}

int LadderRace::rolls(RaceActor actor) const {
    return actor == RaceActor::player ? _playerRolls : _fateRolls;
}

std::optional<RaceActor> LadderRace::winner() const {
    if (_player.position >= kRaceTargetRung) {
        return RaceActor::player;
    }
    if (_fate.position >= kRaceTargetRung) {
        return RaceActor::fate;
    }
    return std::nullopt;
}

LadderRollReport LadderRace::applyRoll(RaceActor actor, int face, SeededRandom& random,
                                       int momentumDepth) {
    if (winner()) {
        // Thrown before anything is written, so counts and positions stay as they were.
        throw StateError("the race is already won");
    }
    // These are references into the race, so the writes below change its state directly.
    LadderRacer& self = racerRef(actor);
    LadderRacer& rival = racerRef(raceRival(actor));
    const LadderRollResolution resolution =
        LadderRules::resolveRoll(actor, face, self, rival.position, random);
    const RaceTileOutcome& outcome = resolution.outcome;

    LadderRollReport report;
    report.actor = actor;
    report.face = face;
    report.fromRung = self.position;
    report.message = resolution.message;

    _lastRoll = face;
    (actor == RaceActor::player ? _playerRolls : _fateRolls) += 1;
    self.shields = outcome.shields;
    self.doubleNext = outcome.doubleNext;
    self.snared = outcome.snared;
    if (outcome.swap) {
        // The rival takes the rung the swap was landed on; no rung effect
        // follows.
        const int rivalFrom = rival.position;
        // With the racer on 5, the rival on 12 and an outcome on 8, the rival goes to 8 and the
        // racer to 12. The old rung was saved first because this line overwrites it.
        rival.position = outcome.position;
        self.position = rivalFrom;
        report.swapped = true;
    } else {
        self.position = outcome.position;
        // Depths 0, 1 and 2 can grant another roll and depth 3 cannot, so a turn has at most four
        // rolls. A winning roll grants none, as a further call would throw.
        report.rollAgain = outcome.rollAgain && self.position < kRaceTargetRung &&
                           momentumDepth < kMaxMomentumRolls;
    }
    report.toRung = self.position;
    report.rivalRung = rival.position;
    // Read after a possible swap, so it judges the rung where the racer finally stands.
    report.won = self.position >= kRaceTargetRung;
    return report;
}

QString LadderRace::momentumMessage(RaceActor actor, const QString& message) {
    return message + QStringLiteral(" Momentum: ") + raceActorName(actor) +
           QStringLiteral(" rolls again.");
}

} // namespace velmora
