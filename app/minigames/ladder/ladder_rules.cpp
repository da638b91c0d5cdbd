/*
 * Resolves one roll into a racer's next state without storing anything. resolveRoll checks its
 * input, spends the one-roll flags, works out the climb or slip, and passes the rung it reached,
 * with the updated shields and flags, to applyTile. That applies the rung's own effect and leaves
 * the mystery rung to applyMystery, the one place where the generator advances. The caller has to
 * write the outcome back to its racer and carry out `swap` and `rollAgain`, which are only
 * reported here.
 */
#include "app/minigames/ladder/ladder_rules.h"

#include "app/minigames/ladder/ladder_race_tile.h"
#include "app/platform/errors.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int kSlipRungs = 3;
// The comparison is strict: a rival 7 rungs ahead earns no bonus, one 8 rungs ahead does.
constexpr int kUnderdogLead = 7;
constexpr int kMysteryKinds = 5;

QString n(int value) {
    return QString::number(value);
}

} // namespace

LadderRollResolution LadderRules::resolveRoll(RaceActor actor, int face, const LadderRacer& racer,
                                              int rivalPosition, SeededRandom& random) {
    if (face < 1 || face > 6) {
        throw ArgumentError("face", "face must be 1 to 6");
    }
    if (racer.position < 0 || racer.position > kRaceTargetRung || rivalPosition < 0 ||
        rivalPosition > kRaceTargetRung) {
        throw ArgumentError("position", "rungs must be 0 to 24");
    }
    const int c = racer.position;
    int shields = racer.shields;
    bool doubleNext = racer.doubleNext;
    bool snared = racer.snared;
    int climb = face;
    QString message =
        raceActorName(actor) + QStringLiteral(" rolled ") + n(face) + QLatin1Char('.');
    // Each flag is cleared as it is spent and before the landing, so a rung that sets it again
    // counts for the next roll. Doubling comes before halving: a 3 with both flags becomes 6, then
    // (6 + 1) / 2 = 3.
    if (doubleNext) {
        doubleNext = false;
        climb = 2 * face;
        message += QStringLiteral(" Double climb: ") + n(climb) + QLatin1Char('.');
    }
    if (snared) {
        snared = false;
        // Halving rounds up, so a 5 climbs 3 and a 4 climbs 2.
        climb = std::max(1, (climb + 1) / 2);
        message += QStringLiteral(" Snared: climb halves to ") + n(climb) + QLatin1Char('.');
    }
    int reached = c;
    // A rolled 1 slips whatever the flags made of the climb.
    if (face == 1) {
        // A rolled 1 has already used up both flags. A slip stops at the start, so rung 2 goes to
        // 0, not -1. A blocked slip costs one shield and leaves the racer on its rung, whose
        // effect is then applied below like any landing.
        if (shields < 1) {
            reached = std::max(c - kSlipRungs, 0);
            message += QStringLiteral(" Slip back three.");
        } else {
            shields -= 1;
            message += QStringLiteral(" Shield blocked the slip.");
        }
    } else {
        // The extra rung is added after doubling and halving, so neither changes it. From rung 3
        // with the rival on 11, a doubled 2 climbs 4 + 1 = 5 and reaches 8.
        if (rivalPosition - c > kUnderdogLead) {
            climb += 1;
            message += QStringLiteral(" Underdog surge +1.");
        }
        // No exact roll is needed to finish: a 5 from rung 22 stops at 24.
        reached = std::min(c + climb, kRaceTargetRung);
        message += QStringLiteral(" Climb to ") + n(reached) + QLatin1Char('.');
    }
    // The local copies go in, not the racer's fields, or a shield or flag spent above would come
    // back in the outcome.
    RaceTileOutcome outcome = applyTile(reached, shields, doubleNext, snared, random);
    if (!outcome.message.isEmpty()) {
        message += QLatin1Char(' ') + outcome.message;
    }
    // `reached` is where the climb ended, while `outcome.position` includes the rung's boost or
    // slide, so the two can differ.
    return {reached, outcome, message};
}

RaceTileOutcome LadderRules::applyTile(int rung, int shields, bool doubleNext, bool snared,
                                       SeededRandom& random) {
    const RaceTile& tile = raceTileAt(rung);
    RaceTileOutcome outcome{rung, shields, doubleNext, snared, false, false, {}};
    switch (tile.effect) {
    case RaceTileEffect::boost:
        outcome.position = std::min(rung + tile.value, kRaceTargetRung);
        outcome.message = QStringLiteral("Boost +") + n(tile.value) + QLatin1Char('.');
        break;
    case RaceTileEffect::slide:
        // A shield is spent instead of moving, and the position keeps the rung already set in the
        // outcome.
        if (shields < 1) {
            outcome.position = std::max(rung - tile.value, 0);
            outcome.message = QStringLiteral("Slide -") + n(tile.value) + QLatin1Char('.');
        } else {
            outcome.shields = shields - 1;
            outcome.message = QStringLiteral("Shield blocked the slide.");
        }
        break;
    case RaceTileEffect::shield:
        outcome.shields = shields + 1;
        outcome.message = QStringLiteral("Shield picked up.");
        break;
    case RaceTileEffect::doubleNext:
        outcome.doubleNext = true;
        outcome.message = QStringLiteral("Next roll doubles.");
        break;
    case RaceTileEffect::slowNext:
        // Shields do not block a snare, whatever the rules sheet suggests.
        outcome.snared = true;
        outcome.message = QStringLiteral("Snared: next climb halves.");
        break;
    case RaceTileEffect::swap:
        // The position stays on this rung, because the rival's rung is not known here.
        outcome.swap = true;
        outcome.message = QStringLiteral("Swap! Trading places.");
        break;
    // The message stays empty, so resolveRoll adds nothing to the turn's text.
    case RaceTileEffect::rollAgain:
        outcome.rollAgain = true;
        break;
    case RaceTileEffect::mystery:
        return applyMystery(rung, shields, doubleNext, snared, random);
    // These are listed without a default so that a compiler can warn when a new effect has no
    // case.
    case RaceTileEffect::start:
    case RaceTileEffect::none:
    case RaceTileEffect::finish:
        break;
    }
    return outcome;
}

RaceTileOutcome LadderRules::applyMystery(int rung, int shields, bool doubleNext, bool snared,
                                          SeededRandom& random) {
    const int draw = static_cast<int>(random.nextInt(kMysteryKinds));
    return applyMystery(rung, shields, doubleNext, snared, draw);
}

RaceTileOutcome LadderRules::applyMystery(int rung, int shields, bool doubleNext, bool snared,
                                          int draw) {
    // A call with a known draw does not pass through raceTileAt, so the rung is checked here too.
    if (rung < 0 || rung > kRaceTargetRung) {
        throw ArgumentError("rung", "rung must be 0 to 24");
    }
    RaceTileOutcome outcome{rung, shields, doubleNext, snared, false, false, {}};
    switch (draw) {
    case 0:
        outcome.position = std::min(rung + 3, kRaceTargetRung);
        outcome.message = QStringLiteral("Mystery boost +3.");
        break;
    case 1:
        if (shields < 1) {
            outcome.position = std::max(rung - 2, 0);
            outcome.message = QStringLiteral("Mystery slide -2.");
        } else {
            outcome.shields = shields - 1;
            outcome.message = QStringLiteral("Mystery slide blocked.");
        }
        break;
    case 2:
        outcome.shields = shields + 1;
        outcome.message = QStringLiteral("Mystery shield.");
        break;
    case 3:
        outcome.doubleNext = true;
        outcome.message = QStringLiteral("Mystery double.");
        break;
    case 4:
        outcome.swap = true;
        outcome.message = QStringLiteral("Mystery swap.");
        break;
    // The drawing overload stays within 0 to 4, so this catches a bad draw passed in directly.
    default:
        throw ArgumentError("draw", "mystery draw must be 0 to 4");
    }
    return outcome;
}

} // namespace velmora
