#pragma once

#include <QPointF>

namespace velmora {

// Measures a toss of the dice from the pointer samples a screen collected.
class DiceRoll3dResponse {
public:
    DiceRoll3dResponse() = delete;

    static constexpr double minEnergy = 0.18;

    // A unit screen direction (y down): the release offset (release point
    // minus grab point, logical pixels) when it is at least 1 long, else the
    // fallback (the stroke's tail) when usable, else straight up the screen.
    static QPointF tossDirection(QPointF releaseOffset, QPointF fallback);

    // The toss energy from 0.18 to 1: from the tail stroke's raw rate or the
    // drag fraction (grab-to-release distance over the stage's shorter side),
    // whichever says more. Values that are not finite give 0.18.
    static double energyFromToss(double rate, double dragFraction);
};

} // namespace velmora
