#pragma once

#include "app/dice/dice_body_frame.h"
#include "app/dice/dice_impact_event.h"

#include <QList>

#include <vector>

namespace velmora {

// What one simulated throw recorded and how it ended.
struct DiceThrowResult {
    std::vector<std::vector<DiceBodyFrame>> framesPerDie;
    std::vector<DiceImpactEvent> impacts;
    // The face up of each die at the end, in the set's order.
    QList<int> faces;
    // A die left the table, which ended the throw at once.
    bool escaped = false;
    // Not escaped and every die in bounds at the end.
    bool settled = false;
    // Settled, and every die supported, quiet and lying flat on a face.
    bool restedFlat = false;
    // The help the dice needed, summed over the dice.
    int hops = 0;
    int kicks = 0;
    int pushes = 0;
};

} // namespace velmora
