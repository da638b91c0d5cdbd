/*
 * Asks the entropy for one face per die in the order of the spec's dice, then rewraps the drawn
 * faces under the same id and seed.
 */
#include "app/dice/dice_outcome_sampling.h"

namespace velmora {

OutcomeTicket<DiceRollOutcome> sampleOutcome(const DiceSpec& spec, OutcomeEntropy& entropy) {
    QList<int> sideCounts;
    sideCounts.reserve(spec.dieCount());
    for (DieKind die : spec.dice()) {
        sideCounts.append(sides(die));
    }
    const OutcomeTicket<QList<int>> drawn = entropy.diceSet(sideCounts);
    return OutcomeTicket<DiceRollOutcome>(drawn.id(), DiceRollOutcome(drawn.value()), drawn.seed());
}

} // namespace velmora
