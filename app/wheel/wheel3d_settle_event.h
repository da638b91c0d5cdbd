#pragma once

#include "app/wheel/wheel3d_outcome.h"

namespace velmora {

// The wheel came to rest. `planned` says the stop was steered onto an outcome
// drawn before the spin; a glide after a slow release or a free spin is not.
struct Wheel3dSettleEvent {
    Wheel3dOutcome outcome;
    bool planned = false;
    double angle = 0.0; // rotor angle at rest

    friend bool operator==(const Wheel3dSettleEvent&, const Wheel3dSettleEvent&) = default;
};

} // namespace velmora
