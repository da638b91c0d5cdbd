#pragma once

#include "app/dice/die_kind.h"

#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace velmora {

// The collision hull of a die kind in its model frame (model units), the same
// solid as its 3D model. Faces list vertex indices counter-clockwise seen from
// outside; each face's outward normal is one row of the kind's face table.
// The d6 is a cube and has no table here (its shape is a box).
struct DiceHull {
    std::span<const glm::vec3> vertices;
    std::span<const std::vector<int>> faces;
};

// The d8, d12 and d20 hulls; an empty hull for the d6.
DiceHull diceHull(DieKind kind);

// Half the edge of the d6 cube in model units.
inline constexpr double diceD6HalfExtent = 0.253135;

} // namespace velmora
