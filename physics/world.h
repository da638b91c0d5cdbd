#pragma once

#include "physics/body.h"
#include "physics/collision_event.h"
#include "physics/contact.h"
#include "physics/contact_material.h"
#include "physics/world_settings.h"

#include <memory>
#include <span>
#include <vector>

namespace velmora::physics {

// A self-contained rigid-body world. Nothing is shared between worlds, so two
// worlds may step on two threads at once; one world belongs to one thread.
//
// step() runs one internal step of exactly the given length (no sub-steps, no
// interpolation), then normalises every orientation and applies each body's
// own sleep rule.
class World {
public:
    explicit World(const WorldSettings& settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const WorldSettings& settings() const { return _settings; }

    Body& addBody(std::unique_ptr<Body> body);
    // Takes the body out again; the caller owns it afterwards.
    std::unique_ptr<Body> removeBody(Body& body);
    std::span<const std::unique_ptr<Body>> bodies() const { return _bodies; }

    // Overrides the default material for contacts between two material keys.
    void setContactMaterial(int materialA, int materialB, ContactMaterial material);
    ContactMaterial contactMaterial(int materialA, int materialB) const;

    void step(float dt);
    // Simulated seconds so far.
    double time() const { return _time; }

    // Pairs that began to touch during the last step.
    const std::vector<CollisionEvent>& collisions() const { return _collisions; }
    // Whether the two bodies touched during the last step.
    bool touching(const Body& a, const Body& b) const;
    // Whether the solver saw any contact point between them in the last step:
    // touching, or close enough that it may act on them.
    bool nearContact(const Body& a, const Body& b) const;
    // The touching points after the last step.
    std::vector<Contact> contacts() const;
    std::vector<Contact> contactsOf(const Body& body) const;

private:
    class Engine;
    friend class Engine;
    friend class Body;
    void beforeSolve();
    void refreshBounds(Body& body);

    WorldSettings _settings;
    std::unique_ptr<Engine> _engine;
    std::vector<std::unique_ptr<Body>> _bodies;
    struct MaterialPair {
        int a;
        int b;
        ContactMaterial material;
    };
    std::vector<MaterialPair> _materials;
    std::vector<CollisionEvent> _collisions;
    std::vector<std::pair<const Body*, const Body*>> _touching;
    std::vector<std::pair<const Body*, const Body*>> _near;
    double _time = 0.0;
};

} // namespace velmora::physics
