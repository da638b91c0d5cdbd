#pragma once

#include "app/coin/coin_launch_plan.h"

#include "physics/body.h"
#include "physics/world.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <vector>

namespace velmora {

// The coin room in world units: floor top at y = 0, y up, x to the camera's
// right, z toward the camera.

// A static box of the room or the launcher.
struct CoinBoxCollider {
    glm::vec3 halfExtents;
    glm::vec3 position;
};

namespace coin {

inline constexpr float radius = 0.47f;
inline constexpr float thickness = 0.168f;
inline constexpr float mass = 0.18f;
inline constexpr float gravity = -12.5f;
// A coin whose last height is above this rests up on the launcher.
inline constexpr float launcherRestHeight = 0.6f;
// |up.y| above this is lying flat.
inline constexpr float flatCosine = 0.94f;

// Floor, left, right, back and front walls, ceiling.
inline constexpr std::array<CoinBoxCollider, 6> roomColliders{{
    {{3.5f, 0.08f, 3.0f}, {0.0f, -0.08f, 0.0f}},
    {{0.08f, 4.75f, 3.0f}, {-3.48f, 4.75f, 0.0f}},
    {{0.08f, 4.75f, 3.0f}, {3.48f, 4.75f, 0.0f}},
    {{3.5f, 4.75f, 0.08f}, {0.0f, 4.75f, -2.98f}},
    {{3.5f, 4.75f, 0.08f}, {0.0f, 4.75f, 2.98f}},
    {{3.5f, 0.08f, 3.0f}, {0.0f, 9.5f, 0.0f}},
}};

// The hand-held spring launcher: base plank, post, arm, pad under the coin.
inline constexpr std::array<CoinBoxCollider, 4> launcherColliders{{
    {{0.95f, 0.07f, 0.5f}, {0.85f, 0.07f, 0.0f}},
    {{0.22f, 0.56f, 0.22f}, {1.55f, 0.7f, 0.0f}},
    {{0.875f, 0.0275f, 0.25f}, {0.75f, 1.3275f, 0.0f}},
    {{0.36f, 0.03625f, 0.36f}, {0.0f, 1.37625f, 0.0f}},
}};

} // namespace coin

// A new world with the room's gravity, material, solver and six room boxes.
std::unique_ptr<physics::World> buildCoinWorld();

// Adds the four launcher boxes; returns them so the caller can remove them.
std::vector<physics::Body*> addCoinLauncherColliders(physics::World& world);
void removeCoinLauncherColliders(physics::World& world,
                                 const std::vector<physics::Body*>& colliders);

// A dynamic coin at the pose, not yet in a world. A weak throw is damped more.
std::unique_ptr<physics::Body> buildCoinBody(glm::quat orientation, glm::vec3 position,
                                             double strength);

// Sets the launch velocities; sideSign is +1 or -1.
void applyCoinLaunch(physics::Body& coin, const CoinLaunchPlan& plan, double sideSign,
                     double spinScale);

// Heads looks along the coin's own +y.
bool coinFaceIsHeads(glm::quat orientation);
// The coin's own up axis in the world.
glm::vec3 coinUp(glm::quat orientation);

} // namespace velmora
