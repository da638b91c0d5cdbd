#pragma once

#include "app/dice/dice_roll_outcome.h"
#include "app/dice/dice_spec.h"
#include "app/tactile/outcome_entropy.h"
#include "app/tactile/outcome_ticket.h"

namespace velmora {

// Draws the outcome of a roll of `spec` before anything moves: one face per
// die from the entropy's secure source, carried in a ticket with the drawn
// id and presentation seed. Argument errors of the entropy (a set without
// dice) pass through unchanged.
OutcomeTicket<DiceRollOutcome> sampleOutcome(const DiceSpec& spec, OutcomeEntropy& entropy);

} // namespace velmora
