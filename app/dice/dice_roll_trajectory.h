#pragma once

#include "app/dice/dice_body_frame.h"
#include "app/dice/dice_impact_event.h"

#include <utility>
#include <vector>

namespace velmora {

// A planned dice throw for the table to replay at 60 frames per second: plain
// data, immutable once returned.
class DiceRollTrajectory {
public:
    DiceRollTrajectory() = default;
    DiceRollTrajectory(std::vector<std::vector<DiceBodyFrame>> framesPerDie,
                       std::vector<DiceImpactEvent> impacts, bool matchesTicket)
        : _framesPerDie(std::move(framesPerDie)), _impacts(std::move(impacts)),
          _matchesTicket(matchesTicket) {}

    // One list per die in the set's order; frame 0 is the start, frame k the
    // state after k steps of 1/60 s. Every die has the same number of frames.
    const std::vector<std::vector<DiceBodyFrame>>& framesPerDie() const { return _framesPerDie; }
    // In the order they happened; an event's frame is the frame recorded at
    // the end of its step.
    const std::vector<DiceImpactEvent>& impacts() const { return _impacts; }
    // The dice came to rest in bounds, flat and quiet, showing the ticket's
    // faces (dice of one kind in any order).
    bool matchesTicket() const { return _matchesTicket; }
    // Frames of the first die; 0 for a set without dice.
    int stepCount() const { return _framesPerDie.empty() ? 0 : int(_framesPerDie.front().size()); }

    friend bool operator==(const DiceRollTrajectory&, const DiceRollTrajectory&) = default;

private:
    std::vector<std::vector<DiceBodyFrame>> _framesPerDie;
    std::vector<DiceImpactEvent> _impacts;
    bool _matchesTicket = false;
};

} // namespace velmora
