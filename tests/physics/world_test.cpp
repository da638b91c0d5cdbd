/*
 * Steps small scenes at a fixed 60 steps per second and then reads positions, velocities,
 * contacts, sleep state or impact events. The tests share the Room fixture, whose world owns the
 * bodies; they work through the references that addBody returns. Most expected numbers follow from
 * three facts: the floor's top is at y = 0, gravity is 10, and a cube reaches 0.25 from its centre
 * to each face.
 */
#include "physics/world.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstring>
#include <thread>
#include <vector>

namespace velmora::physics {
namespace {

// This glm constructor takes w first, so the value is no rotation.
const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
constexpr float dt = 1.0f / 60.0f;

// A world with a floor slab of half-height 0.1 centred at y = -0.1, which puts its top face at y =
// 0. A cube from addCube therefore rests with its centre at y = 0.25.
struct Room {
    explicit Room(WorldSettings settings = defaults()) : world(settings) {
        floor =
            &world.addBody(std::make_unique<Body>(Shape::box({5.0f, 0.1f, 5.0f}), BodySettings{},
                                                  glm::vec3(0.0f, -0.1f, 0.0f), identity));
    }
    // The friction of 0.5 applies to material pairs that were given none of their own; the
    // friction test reads it back for the unset pair 5 and 6.
    static WorldSettings defaults() {
        WorldSettings settings;
        settings.gravity = {0.0f, -10.0f, 0.0f};
        settings.defaultMaterial = {0.5f, 0.0f};
        return settings;
    }
    Body& addCube(glm::vec3 position, BodySettings settings = dynamic()) {
        return world.addBody(std::make_unique<Body>(Shape::box({0.25f, 0.25f, 0.25f}), settings,
                                                    position, identity));
    }
    // Without damping, speed changes through gravity and contacts alone. The friction test needs
    // this, as its slider has to keep a speed of 3.
    static BodySettings dynamic() {
        BodySettings settings;
        settings.mass = 1.0f;
        settings.linearDamping = 0.0f;
        settings.angularDamping = 0.0f;
        return settings;
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            world.step(dt);
        }
    }
    World world;
    Body* floor = nullptr;
};

// The cube's underside starts 1.0 above the floor, so it lands after about 0.45 s at roughly
// sqrt(2 * 10 * 1.0) = 4.5. The 120 steps last 2 s, which leaves a long rest in which no second
// event may appear.
TEST(PhysicsWorld, ReportsOneImpactWithTheApproachSpeedBeforeTheSolver) {
    Room room;
    Body& cube = room.addCube({0.0f, 1.25f, 0.0f});
    std::vector<CollisionEvent> hits;
    glm::vec3 velocityBeforeHit{0.0f};
    for (int i = 0; i < 120; ++i) {
        // Read before the step, because afterwards the solver has already stopped the cube. One
        // step of gravity adds 10 / 60 = 0.17, which the tolerance of 0.35 below covers.
        const glm::vec3 before = cube.linearVelocity();
        room.world.step(dt);
        for (const CollisionEvent& event : room.world.collisions()) {
            if (event.involves(cube)) {
                if (hits.empty()) {
                    velocityBeforeHit = before;
                }
                hits.push_back(event);
            }
        }
    }
    // Resting afterwards does not count as new impacts.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].other(cube), room.floor);
    // The falling speed, not the near-zero speed the solver leaves behind.
    EXPECT_NEAR(hits[0].impactSpeed, std::fabs(velocityBeforeHit.y), 0.35f);
    EXPECT_GT(hits[0].impactSpeed, 3.5f);
    // An event may name the two bodies in either order. Turning the normal round when the cube is
    // b makes it point toward the cube in both cases.
    const glm::vec3 normalTowardCube = hits[0].b == &cube ? -hits[0].normalOnB : hits[0].normalOnB;
    EXPECT_NEAR(normalTowardCube.y, 1.0f, 1e-3f);
}

TEST(PhysicsWorld, ListsCurrentContactsWithTheirNormals) {
    Room room;
    Body& cube = room.addCube({0.0f, 0.25f, 0.0f});
    room.run(30);
    const std::vector<Contact> contacts = room.world.contactsOf(cube);
    ASSERT_FALSE(contacts.empty());
    for (const Contact& contact : contacts) {
        const glm::vec3 towardCube = contact.b == &cube ? -contact.normalOnB : contact.normalOnB;
        EXPECT_NEAR(towardCube.y, 1.0f, 1e-3f);
        EXPECT_LE(contact.distance, 0.002f);
    }
    EXPECT_TRUE(room.world.touching(cube, *room.floor));
}

TEST(PhysicsWorld, EachBodyFollowsItsOwnSleepLimits) {
    Room room;
    BodySettings quick = Room::dynamic();
    quick.sleepSpeedLimit = 0.2f;
    quick.sleepTimeLimit = 0.2f;
    BodySettings patient = quick;
    patient.sleepTimeLimit = 1.5f;
    BodySettings restless = quick;
    restless.allowSleep = false;
    Body& a = room.addCube({-2.0f, 0.25f, 0.0f}, quick);
    Body& b = room.addCube({0.0f, 0.25f, 0.0f}, patient);
    Body& c = room.addCube({2.0f, 0.25f, 0.0f}, restless);

    // 30 steps are 0.5 s, past the quick cube's 0.2 s but short of the patient one's 1.5 s; 90
    // more make 2 s, past both. The cubes stand 2 apart, so they do not disturb each other.
    room.run(30);
    EXPECT_TRUE(a.isSleeping());
    EXPECT_FALSE(b.isSleeping());
    room.run(90);
    EXPECT_TRUE(b.isSleeping());
    EXPECT_FALSE(c.isSleeping());
    // Falling asleep has to clear the velocity exactly, not just leave it below the limit of 0.2.
    EXPECT_EQ(glm::length(a.linearVelocity()), 0.0f);
}

TEST(PhysicsWorld, ASleepingBodyWakesWhenHitAndWhenWokenByHand) {
    Room room;
    BodySettings settings = Room::dynamic();
    settings.sleepTimeLimit = 0.1f;
    Body& resting = room.addCube({0.0f, 0.25f, 0.0f}, settings);
    room.run(30);
    ASSERT_TRUE(resting.isSleeping());

    BodySettings noSleep = Room::dynamic();
    noSleep.allowSleep = false;
    Body& falling = room.addCube({0.0f, 1.5f, 0.0f}, noSleep);
    bool woke = false;
    for (int i = 0; i < 60 && !woke; ++i) {
        room.world.step(dt);
        woke = !resting.isSleeping();
    }
    EXPECT_TRUE(woke);
    // On top of the resting cube the falling one has its centre near 0.5 + 0.25 = 0.75, so a
    // height above 0.6 shows that the hit itself did the waking.
    EXPECT_GT(falling.position().y, 0.6f);

    Room other;
    Body& lifted = other.addCube({0.0f, 0.25f, 0.0f}, settings);
    other.run(30);
    ASSERT_TRUE(lifted.isSleeping());
    lifted.wakeUp();
    lifted.setLinearVelocity({0.0f, 3.0f, 0.0f});
    // Five steps at a speed falling from 3 lift the cube by about 0.2, from 0.25 to 0.46. Had it
    // stayed asleep it would still be at 0.25.
    other.run(5);
    EXPECT_GT(lifted.position().y, 0.4f);
}

TEST(PhysicsWorld, ContactMaterialsDecideFriction) {
    Room room;
    const int ice = 1;
    const int rubber = 2;
    // One pair is set with the floor's material 0 first and the other with it last, and the check
    // below asks for (ice, 0). The order within a pair must not matter.
    room.world.setContactMaterial(0, ice, {0.0f, 0.0f});
    room.world.setContactMaterial(rubber, 0, {1.0f, 0.0f});
    BodySettings iceSettings = Room::dynamic();
    iceSettings.material = ice;
    iceSettings.allowSleep = false;
    BodySettings rubberSettings = iceSettings;
    rubberSettings.material = rubber;
    // Flat slabs, so that the grippy one cannot tip over.
    const Shape slab = Shape::box({0.4f, 0.05f, 0.4f});
    Body& slider = room.world.addBody(
        std::make_unique<Body>(slab, iceSettings, glm::vec3(-2.0f, 0.05f, -2.0f), identity));
    Body& sticker = room.world.addBody(
        std::make_unique<Body>(slab, rubberSettings, glm::vec3(-2.0f, 0.05f, 2.0f), identity));
    // Lets both slabs settle on the floor before they are pushed.
    room.run(5);
    slider.setLinearVelocity({3.0f, 0.0f, 0.0f});
    sticker.setLinearVelocity({3.0f, 0.0f, 0.0f});
    // Friction 1 under gravity 10 takes 10 off the speed per second, so the sticker's 3 is gone
    // after 0.3 s, or 18 of these 30 steps.
    room.run(30);
    EXPECT_NEAR(slider.linearVelocity().x, 3.0f, 0.05f);
    EXPECT_NEAR(sticker.linearVelocity().x, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(room.world.contactMaterial(ice, 0).friction, 0.0f);
    EXPECT_FLOAT_EQ(room.world.contactMaterial(5, 6).friction, 0.5f);
}

TEST(PhysicsWorld, RemovingASupportLetsTheBodyFallAndHandsItBack) {
    Room room;
    Body& shelf = room.world.addBody(std::make_unique<Body>(
        Shape::box({0.5f, 0.05f, 0.5f}), BodySettings{}, glm::vec3(0.0f, 1.0f, 0.0f), identity));
    BodySettings settings = Room::dynamic();
    settings.sleepTimeLimit = 0.1f;
    Body& cube = room.addCube({0.0f, 1.3f, 0.0f}, settings);
    room.run(40);
    ASSERT_TRUE(cube.isSleeping());
    // Ownership comes back to the caller, so the shelf reference stays valid as long as removed
    // holds the body.
    std::unique_ptr<Body> removed = room.world.removeBody(shelf);
    EXPECT_EQ(removed.get(), &shelf);
    EXPECT_EQ(removed->world(), nullptr);
    // Woken by hand, so the test does not depend on the removal doing it. The fall of 1.05 takes
    // about 0.46 s, within the 60 steps.
    cube.wakeUp();
    room.run(60);
    EXPECT_NEAR(cube.position().y, 0.25f, 0.02f);
    EXPECT_THROW(room.world.removeBody(*removed), std::logic_error);
}

// Records three position and four orientation values after each of 240 steps, 1680 floats in all.
// Each call builds its own Room, so two runs have no world in common.
std::vector<float> dropAndTumble() {
    Room room;
    Body& cube = room.addCube({0.3f, 2.0f, -0.2f});
    cube.setAngularVelocity({4.0f, 1.0f, -3.0f});
    std::vector<float> trace;
    for (int i = 0; i < 240; ++i) {
        room.world.step(dt);
        const glm::vec3 p = cube.position();
        const glm::quat q = cube.orientation();
        trace.insert(trace.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return trace;
}

TEST(PhysicsWorld, WorldsOnTwoThreadsStepIndependentlyAndIdentically) {
    const std::vector<float> reference = dropAndTumble();
    std::vector<float> first;
    std::vector<float> second;
    std::thread a([&] { first = dropAndTumble(); });
    std::thread b([&] { second = dropAndTumble(); });
    a.join();
    b.join();
    // The sizes are asserted first because memcmp reads reference.size() floats from both vectors.
    // Comparing bytes demands identical results, where a tolerance could hide a small influence of
    // one world on the other.
    ASSERT_EQ(first.size(), reference.size());
    ASSERT_EQ(second.size(), reference.size());
    EXPECT_EQ(std::memcmp(first.data(), reference.data(), reference.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(second.data(), reference.data(), reference.size() * sizeof(float)), 0);
}

TEST(PhysicsShape, KeepsTheOuterSizeOfBoxesAndCylinders) {
    Room room;
    BodySettings settings = Room::dynamic();
    Body& disc = room.world.addBody(std::make_unique<Body>(Shape::cylinder(0.47f, 0.168f), settings,
                                                           glm::vec3(0.0f, 0.5f, 0.0f), identity));
    room.run(90);
    // Resting on its face: the centre sits half the thickness above the floor.
    EXPECT_NEAR(disc.position().y, 0.084f, 0.004f);
    // A margin of 0.01 lying outside the shape would already lift the disc beyond the 0.004
    // allowed above.
    EXPECT_LE(disc.shape().margin(), 0.01f);
    const std::vector<glm::vec3> corners{{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                         {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
    EXPECT_NO_THROW(Shape::convexHull(corners));
    // Three points span no volume, so no hull can be built from them.
    EXPECT_THROW(Shape::convexHull(std::span(corners).first(3)), std::invalid_argument);
}

} // namespace
} // namespace velmora::physics
