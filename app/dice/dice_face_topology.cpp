/*
 * Normalises in double before narrowing to float; the vector must not be zero.
 */
#include "app/dice/dice_face_topology.h"

#include <glm/geometric.hpp>

namespace velmora {

DiceFaceTopology::DiceFaceTopology(int value, double x, double y, double z)
    : _value(value), _normal(glm::vec3(glm::normalize(glm::dvec3(x, y, z)))) {}

} // namespace velmora
