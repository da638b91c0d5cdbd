#pragma once

#include "app/dice/dice3d_phase.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace velmora {

// The room decoration a style key chooses.
struct Dice3dRoomStyle {
    bool neonGrid = false;       // "neon" or "volt": line grid and digital rain
    int rainPoints = 0;          // 150 with the grid
    int rainSeed = 0;            // 91 for "volt", 47 for "neon"
    int innerPoints = 0;         // floating points otherwise: 230 ("midnight") or 105
    int outerPoints = 0;         // 95 ("midnight") or 45
    std::uint32_t pointSeed = 0; // hash of the key; the outer cloud uses 23063 ^ it
    bool streetProps = false;    // key starts with "street_cash"
    float feltShininess = 24;    // 96 only for "neon"
};

Dice3dRoomStyle diceRoomStyle(const QString& styleKey);

// A stable hash of the style key (FNV-1a over its UTF-8 bytes, kept to 31 bits).
std::uint32_t diceStyleKeyHash(const QString& styleKey);

// One atmosphere cloud: digital rain in 30 columns, or floating points (the
// outer cloud farther out and higher).
std::vector<glm::vec3> diceRoomPoints(int count, std::int64_t seed, bool digitalRain, bool outer);

// The glow ring's opacity for the shake amplitude, the phase, the settle time
// and the stage clock.
double diceGlowRingOpacity(double shake, Dice3dPhase phase, double settleTime, double clock);

// The street room's banknote texture: 128 x 64 RGBA, row 0 first.
QByteArray streetBanknotePixels();

// The pose of drifting banknote i at time t.
struct DiceDriftPose {
    glm::vec3 position{0.0f};
    float yaw = 0;
    float tilt = 0;
};
DiceDriftPose streetDriftPose(int index, double t);

} // namespace velmora
