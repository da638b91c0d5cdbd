#pragma once

namespace velmora {

// A hard hit of a die during a planned roll, replayed to the table's impact
// callback.
struct DiceImpactEvent {
    // Index of the recorded frame at which the hit happened.
    int frame = 0;
    // Impact speed along the contact normal, world units per second; never
    // below the planner's 1.5 threshold.
    double speed = 0.0;
    // The die's world position on the table plane; the table centre is (0, 0).
    double x = 0.0;
    double z = 0.0;

    friend bool operator==(const DiceImpactEvent&, const DiceImpactEvent&) = default;
};

} // namespace velmora
