#pragma once

#include "app/dice/dice_spec.h"

#include <glm/vec3.hpp>

namespace velmora {

// How large the dice of a set are and where each starts in its cluster. The
// planner and the 3D table share these, so a die looks exactly as large as the
// body that was simulated.

// 1.0 for one die, 0.9 for two, 0.82 for three or more.
double diceGroupScaleFactor(const DiceSpec& spec);
// The world scale of die `index`: its kind's scale times the group factor.
double diceScaleForSpecAt(const DiceSpec& spec, int index);
// The largest world scale among the set's dice (0 for a set without dice).
double diceScaleForSpec(const DiceSpec& spec);
// Die `index`'s start offset from the cluster centre as (x, 0, z) in the
// frame of the throw: x to the right of the throw direction, z along it.
glm::dvec3 diceClusterOffset(const DiceSpec& spec, int index);

} // namespace velmora
