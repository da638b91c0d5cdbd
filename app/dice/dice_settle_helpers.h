#pragma once

#include "app/dice/die_kind.h"
#include "app/tactile/seeded_random.h"

#include "physics/body.h"
#include "physics/contact.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <span>

namespace velmora {

// The tests a planned throw uses to tell whether its dice are at rest, and
// how it turns a die to show a wanted face.

// The die rests on something: one of `contacts` involves it and either the
// other body is another of `dice` whose centre lies more than 0.4 lower, or
// the contact normal, taken from the other body toward this die, points
// upward (y above 0.45).
bool diceHasSupport(const physics::Body& die, std::span<const physics::Contact> contacts,
                    std::span<physics::Body* const> dice);

// Every die's linear and angular speed is strictly below the thresholds.
bool diceAllQuiet(std::span<physics::Body* const> dice, double linearThreshold,
                  double angularThreshold);

// An orientation with `face` of the kind up within `tilt` radians, turned to a
// random yaw; draws three values from `random`. A face the kind does not have
// reads as face 1.
glm::quat diceOrientationWithFaceUp(DieKind kind, int face, SeededRandom& random, double tilt);

// The unit vector from `position` toward the table's vertical centre axis in
// the x-z plane; zero when the position lies on the axis (within 1e-3).
glm::dvec3 diceTowardTableCentre(glm::dvec3 position);

} // namespace velmora
