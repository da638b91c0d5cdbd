#pragma once

#include "physics/world.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>

namespace velmora {

// The dice table in world units: y up, the table top is y = 0, the table
// centre is the origin.
namespace dice {

// Material keys of the table's world. Dice keep the default key 0.
inline constexpr int dieMaterial = 0;
inline constexpr int innerWallMaterial = 1;
inline constexpr int outerWallMaterial = 2;

inline constexpr float gravity = -100.0f;
inline constexpr float friction = 0.8f;
inline constexpr float restitution = 0.2f;
inline constexpr float innerWallRestitution = 0.8f;
inline constexpr float outerWallRestitution = 0.58f;

struct TableBox {
    glm::vec3 halfExtents;
    glm::vec3 position;
};

// Its top face is the table plane.
inline constexpr TableBox floorBox{{20.0f, 1.0f, 20.0f}, {0.0f, -1.0f, 0.0f}};

// Left, right, back, front; inner faces 11.9 from the centre.
inline constexpr std::array<TableBox, 4> innerWalls{{
    {{0.5f, 36.0f, 20.0f}, {-12.4f, 28.0f, 0.0f}},
    {{0.5f, 36.0f, 20.0f}, {12.4f, 28.0f, 0.0f}},
    {{20.0f, 36.0f, 0.5f}, {0.0f, 28.0f, -12.4f}},
    {{20.0f, 36.0f, 0.5f}, {0.0f, 28.0f, 12.4f}},
}};

// A second ring behind the first, inner faces 13.9 from the centre.
inline constexpr std::array<TableBox, 4> outerWalls{{
    {{0.55f, 36.0f, 20.0f}, {-14.45f, 28.0f, 0.0f}},
    {{0.55f, 36.0f, 20.0f}, {14.45f, 28.0f, 0.0f}},
    {{20.0f, 36.0f, 0.55f}, {0.0f, 28.0f, -14.45f}},
    {{20.0f, 36.0f, 0.55f}, {0.0f, 28.0f, 14.45f}},
}};

} // namespace dice

// A new table world: gravity, solver, default material, the floor and both
// wall rings (all static). It holds no dice; the planner adds them.
std::unique_ptr<physics::World> buildDiceWorld();

} // namespace velmora
