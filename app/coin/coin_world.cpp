#include "app/coin/coin_world.h"

#include <algorithm>

namespace velmora {

namespace {

physics::Body& addStaticBox(physics::World& world, const CoinBoxCollider& box) {
    return world.addBody(std::make_unique<physics::Body>(physics::Shape::box(box.halfExtents),
                                                         physics::BodySettings{}, box.position,
                                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
}

} // namespace

std::unique_ptr<physics::World> buildCoinWorld() {
    physics::WorldSettings settings;
    settings.gravity = {0.0f, coin::gravity, 0.0f};
    settings.solverIterations = 24;
    // Bullet compares a squared residual; this is a tolerance of 0.01.
    settings.solverTolerance = 0.01f * 0.01f;
    settings.allowSleep = true;
    // Some rolling and spinning resistance lets a wobbling or spinning coin
    // come to rest within its flight time, as on a felt floor; without it a
    // rigid disc keeps circling on its rim for many seconds.
    settings.defaultMaterial = physics::ContactMaterial{0.46f, 0.36f, 0.04f, 0.06f};
    auto world = std::make_unique<physics::World>(settings);
    for (const CoinBoxCollider& box : coin::roomColliders) {
        addStaticBox(*world, box);
    }
    return world;
}

std::vector<physics::Body*> addCoinLauncherColliders(physics::World& world) {
    std::vector<physics::Body*> colliders;
    colliders.reserve(coin::launcherColliders.size());
    for (const CoinBoxCollider& box : coin::launcherColliders) {
        colliders.push_back(&addStaticBox(world, box));
    }
    return colliders;
}

void removeCoinLauncherColliders(physics::World& world,
                                 const std::vector<physics::Body*>& colliders) {
    for (physics::Body* collider : colliders) {
        world.removeBody(*collider);
    }
}

std::unique_ptr<physics::Body> buildCoinBody(glm::quat orientation, glm::vec3 position,
                                             double strength) {
    const double s = std::clamp(strength, 0.0, 1.0);
    physics::BodySettings settings;
    settings.mass = coin::mass;
    settings.linearDamping = float(0.055 + 0.035 * (1.0 - s));
    settings.angularDamping = 0.075f;
    settings.allowSleep = true;
    settings.sleepSpeedLimit = 0.16f;
    settings.sleepTimeLimit = 0.32f;
    return std::make_unique<physics::Body>(physics::Shape::cylinder(coin::radius, coin::thickness),
                                           settings, position, orientation);
}

void applyCoinLaunch(physics::Body& coin, const CoinLaunchPlan& plan, double sideSign,
                     double spinScale) {
    coin.setLinearVelocity(
        glm::vec3(float(plan.velocityX), float(plan.velocityY), float(plan.depthSpeed * sideSign)));
    // Mostly a flip about z, with a wobble about x and a yaw that follows the
    // sideways launch.
    coin.setAngularVelocity(glm::vec3(float(plan.spin * 0.35 * spinScale),
                                      float(plan.velocityX * 1.7),
                                      float(-plan.spin * sideSign * spinScale)));
}

glm::vec3 coinUp(glm::quat orientation) {
    return orientation * glm::vec3(0.0f, 1.0f, 0.0f);
}

bool coinFaceIsHeads(glm::quat orientation) {
    return coinUp(orientation).y >= 0.0f;
}

} // namespace velmora
