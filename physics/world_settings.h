#pragma once

#include "physics/contact_material.h"

#include <glm/vec3.hpp>

namespace velmora::physics {

struct WorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // Gauss-Seidel sweeps of the contact solver per step.
    int solverIterations = 10;
    // The solver stops early once the squared residual falls below this; 0 runs
    // every sweep.
    float solverTolerance = 0.0f;
    bool allowSleep = true;
    ContactMaterial defaultMaterial;
};

} // namespace velmora::physics
