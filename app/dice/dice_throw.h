#pragma once

#include "app/dice/dice_throw_result.h"
#include "app/dice/dice_throw_setup.h"
#include "app/tactile/seeded_random.h"

#include "physics/shape.h"

#include <map>
#include <utility>

namespace velmora {

// The dice shapes of one planning, so the candidates of a ticket search
// share one hull per die size. Belongs to one thread.
class DieShapeCache {
public:
    physics::Shape shapeFor(DieKind kind, double worldScale);

private:
    std::map<std::pair<DieKind, double>, physics::Shape> _shapes;
};

namespace dice {
// Two physics steps per recorded step of 1/60 s.
inline constexpr double recordedStep = 1.0 / 60.0;
inline constexpr float physicsStep = float(1.0 / 120.0);

// Whole recorded steps for a time in seconds.
int stepsFor(double seconds);
} // namespace dice

// Throws the set's dice once onto a fresh table and records the throw. Every
// random choice comes from `random`, in a fixed order, so the same setup and
// generator give the same throw on any thread.
DiceThrowResult simulateDiceThrow(const DiceThrowSetup& setup, SeededRandom& random,
                                  DieShapeCache* shapes = nullptr);

} // namespace velmora
