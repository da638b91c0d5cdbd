#pragma once

namespace velmora::physics {

// Mass and the per-body motion rules. Mass 0 makes a static body.
struct BodySettings {
    float mass = 0.0f;
    float linearDamping = 0.01f;
    float angularDamping = 0.01f;
    // The body falls asleep once sqrt(|v|^2 + |w|^2) has stayed below the
    // speed limit for longer than the time limit.
    bool allowSleep = true;
    float sleepSpeedLimit = 0.1f;
    float sleepTimeLimit = 1.0f;
    // Key into the world's contact material table.
    int material = 0;
};

} // namespace velmora::physics
