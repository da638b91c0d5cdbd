#include "app/dice/dice_world.h"

namespace velmora {

namespace {

void addStaticBox(physics::World& world, const dice::TableBox& box, int material) {
    physics::BodySettings settings;
    settings.material = material;
    world.addBody(std::make_unique<physics::Body>(physics::Shape::box(box.halfExtents), settings,
                                                  box.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
}

} // namespace

std::unique_ptr<physics::World> buildDiceWorld() {
    physics::WorldSettings settings;
    settings.gravity = {0.0f, dice::gravity, 0.0f};
    settings.solverIterations = 30;
    // Bullet compares a squared residual; this is a tolerance of 0.01.
    settings.solverTolerance = 0.01f * 0.01f;
    // The planner decides when dice are at rest; nothing falls asleep.
    settings.allowSleep = false;
    settings.defaultMaterial = physics::ContactMaterial{dice::friction, dice::restitution};
    auto world = std::make_unique<physics::World>(settings);

    // The walls only set how dice bounce off them; a die keeps its friction.
    world->setContactMaterial(dice::innerWallMaterial, dice::dieMaterial,
                              {dice::friction, dice::innerWallRestitution});
    world->setContactMaterial(dice::outerWallMaterial, dice::dieMaterial,
                              {dice::friction, dice::outerWallRestitution});

    addStaticBox(*world, dice::floorBox, dice::dieMaterial);
    for (const dice::TableBox& wall : dice::innerWalls) {
        addStaticBox(*world, wall, dice::innerWallMaterial);
    }
    for (const dice::TableBox& wall : dice::outerWalls) {
        addStaticBox(*world, wall, dice::outerWallMaterial);
    }
    return world;
}

} // namespace velmora
