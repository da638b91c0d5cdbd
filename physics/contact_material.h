#pragma once

namespace velmora::physics {

// Friction and restitution used for a contact between two materials.
struct ContactMaterial {
    float friction = 0.3f;
    float restitution = 0.0f;
    // Resistance to rolling and to spinning about the contact normal, as a
    // length (torque per unit of normal force); 0 lets a disc wobble on.
    float rollingFriction = 0.0f;
    float spinningFriction = 0.0f;
};

} // namespace velmora::physics
