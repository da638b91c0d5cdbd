#pragma once

#include "app/dice/die_kind.h"

#include "physics/shape.h"

#include <glm/vec3.hpp>

#include <vector>

namespace velmora {

// The collision shape of a die of world scale `worldScale`: a box for the d6,
// the kind's hull scaled for the others.
physics::Shape buildDieShape(DieKind kind, double worldScale);

// The points of that shape in the die's own frame: the eight cube corners of a
// d6, the scaled hull vertices otherwise.
std::vector<glm::vec3> dieShapeVertices(DieKind kind, double worldScale);

// The lowest y of the shape in the die's own frame (negative): minus the half
// extent of a d6, the smallest vertex y otherwise. The 3D table rests a die
// this far above the table.
double dieShapeLowestY(DieKind kind, double worldScale);

} // namespace velmora
