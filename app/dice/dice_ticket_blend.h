#pragma once

#include "app/dice/dice_roll_trajectory.h"
#include "app/dice/dice_spec.h"
#include "app/dice/die_kind.h"

#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <vector>

namespace velmora {

// The turn that brings every die of a natural throw onto the ticket's faces:
// it grows over frames [start, end] of the replay and applies in full after.
struct DiceTicketBlend {
    int start = 0;
    int end = 0;
    // One per die; empty when the natural throw already shows the ticket.
    std::vector<glm::quat> corrections;
};

// The blend window for a recording whose last frame index is `lastFrame`
// (first contact at `firstImpactFrame`, or none): the last 8 to 36 frames stay
// free of blending.
DiceTicketBlend diceBlendWindow(int lastFrame, std::optional<int> firstImpactFrame);

// The blend of a throw for the ticket's `faces` and `seed`: die i ends with its
// face up, turned ((seed + 97 i) mod 360) degrees about the vertical.
DiceTicketBlend configureTicketBlend(const DiceRollTrajectory& trajectory, const DiceSpec& spec,
                                     const QList<int>& faces, int seed);

// Yaw in radians of die i at the end of a replay.
double diceEndYaw(int seed, int index);

// The pose of die `index` between recorded frames a and b at fraction t, with
// the blend's correction applied.
DiceBodyFrame blendedDiePose(const DiceRollTrajectory& trajectory, const DiceTicketBlend& blend,
                             int index, int a, int b, double t);

// The orientation that shows `face` up, then turned by `yaw` about the
// vertical. The first face-table row with that value counts; an unknown face
// reads as the identity tilt.
glm::quat orientationForFace(DieKind kind, int face, double yaw);

// Height of die `index`'s centre above the table when it rests on `face`: the
// distance from its centre to that face's plane (its inradius for the face),
// plus a 0.02 gap.
double diceRestHeight(const DiceSpec& spec, int index, int face);

// The highest rest height over the set's dice and every face they can show.
double diceHighestRestHeight(const DiceSpec& spec);

// The ease-in-out cubic timing curve with control points (0.645, 0.045) and
// (0.355, 1.0).
double diceBlendEase(double x);

} // namespace velmora
