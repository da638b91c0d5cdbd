#pragma once

#include <QString>

namespace velmora {

// What landing on a rung did. Fields the rung does not touch keep their
// input values; `swap` and `rollAgain` start false.
struct RaceTileOutcome {
    int position = 0;
    int shields = 0;
    bool doubleNext = false;
    bool snared = false;
    // The racers trade places.
    bool swap = false;
    // The racer rolls once more at once.
    bool rollAgain = false;
    // Empty when the rung says nothing.
    QString message;

    friend bool operator==(const RaceTileOutcome&, const RaceTileOutcome&) = default;
};

} // namespace velmora
