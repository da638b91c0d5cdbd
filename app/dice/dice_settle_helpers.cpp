/*
 * Judges from physics bodies and contacts whether dice are held up and slow enough, and builds the
 * rotations and directions used to place them. The functions are independent and keep no state;
 * the one thing carried between calls is the caller's random generator, which
 * diceOrientationWithFaceUp advances.
 */
#include "app/dice/dice_settle_helpers.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

bool isDie(const physics::Body* body, std::span<physics::Body* const> dice) {
    return std::find(dice.begin(), dice.end(), body) != dice.end();
}

// The first row with the face's value; face 1's row when the kind has none.
glm::dvec3 faceNormal(DieKind kind, int face) {
    const QList<DiceFaceTopology>& faces = topology(kind);
    for (int wanted : {face, 1}) {
        for (const DiceFaceTopology& row : faces) {
            if (row.value() == wanted) {
                return glm::dvec3(row.normal());
            }
        }
    }
    // Reached when the kind has neither the wanted value nor a 1; the table must not be empty.
    return glm::dvec3(faces.first().normal());
}

} // namespace

bool diceHasSupport(const physics::Body& die, std::span<const physics::Contact> contacts,
                    std::span<physics::Body* const> dice) {
    const float centreY = die.position().y;
    for (const physics::Contact& contact : contacts) {
        const bool isA = contact.a == &die;
        if (!isA && contact.b != &die) {
            continue;
        }
        const physics::Body* other = isA ? contact.b : contact.a;
        // Height alone decides here, whatever the contact normal says; a die touching at about the
        // same height falls through to the normal test.
        if (isDie(other, dice) && other->position().y < centreY - 0.4f) {
            return true;
        }
        // normalOnB points from b toward a.
        const float upward = isA ? contact.normalOnB.y : -contact.normalOnB.y;
        // For a unit normal this accepts supports tilted up to about 63 degrees from level.
        if (upward > 0.45f) {
            return true;
        }
    }
    return false;
}

bool diceAllQuiet(std::span<physics::Body* const> dice, double linearThreshold,
                  double angularThreshold) {
    // With no dice this is true.
    return std::all_of(dice.begin(), dice.end(), [&](const physics::Body* die) {
        return double(glm::length(die->linearVelocity())) < linearThreshold &&
               double(glm::length(die->angularVelocity())) < angularThreshold;
    });
}

glm::quat diceOrientationWithFaceUp(DieKind kind, int face, SeededRandom& random, double tilt) {
    const glm::dvec3 n = faceNormal(kind, face);

    // The draws run in the order lean, lean direction, yaw; changing it gives other orientations
    // for the same seed.
    const double theta = random.nextDouble() * tilt;
    const double phi = 2.0 * std::numbers::pi * random.nextDouble();
    const glm::dvec3 up(std::sin(theta) * std::cos(phi), std::cos(theta),
                        std::sin(theta) * std::sin(phi));

    const glm::dvec3 axis = glm::cross(n, up);
    const double c = std::clamp(glm::dot(n, up), -1.0, 1.0);
    glm::dquat q1(1.0, 0.0, 0.0, 0.0);
    // Parallel vectors have no usable cross product. If they agree, the identity stays; if n is
    // (0, -1, 0) and up is (0, 1, 0), a half turn about x is used.
    if (glm::dot(axis, axis) >= 1e-12) {
        q1 = glm::angleAxis(std::acos(c), glm::normalize(axis));
    } else if (c < 0.0) {
        q1 = glm::angleAxis(std::numbers::pi, glm::dvec3(1.0, 0.0, 0.0));
    }
    // q1 acts first, then this turn about up itself, which changes the yaw but not which face is
    // up.
    const glm::dquat q2 = glm::angleAxis(2.0 * std::numbers::pi * random.nextDouble(), up);
    return glm::quat(glm::normalize(q2 * q1));
}

glm::dvec3 diceTowardTableCentre(glm::dvec3 position) {
    const glm::dvec3 toward(-position.x, 0.0, -position.z);
    const double length = glm::length(toward);
    // Written as a negation so that a NaN length also gives zero. Otherwise (3, 5, 4) gives (-0.6,
    // 0, -0.8).
    if (!(length > 1e-3)) {
        return glm::dvec3(0.0);
    }
    return toward / length;
}

} // namespace velmora
