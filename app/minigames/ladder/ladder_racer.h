#pragma once

namespace velmora {

// One racer's rule state: rung 0 to 24, shields held (no upper bound) and the
// two one-roll flags.
struct LadderRacer {
    int position = 0;
    int shields = 0;
    bool doubleNext = false;
    bool snared = false;

    friend bool operator==(const LadderRacer&, const LadderRacer&) = default;
};

} // namespace velmora
