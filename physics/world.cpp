/*
 * Runs a Bullet dynamics world in single steps of a given length and reports which bodies touch.
 * step() clears the old events and calls Engine::stepOnce(); in the middle of that, Bullet's
 * solveConstraints() calls back into beforeSolve(), which sets contact materials and compares the
 * touching pairs with those of the previous step. Afterwards step() normalises rotations and
 * advances each moving body's sleep state. World owns its bodies while Bullet holds raw pointers
 * to them, so adding and removing must keep both sides in step.
 */
#include "physics/world.h"

#include "physics/bullet_support.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmora::physics {

using detail::fromBt;
using detail::toBt;

namespace {

// A manifold point counts as touching up to this separation; Bullet keeps
// points a little beyond contact so that they persist from step to step.
constexpr float touchSlop = 0.002f;

// Pool sizes per world: a room of a few bodies needs a handful of manifolds;
// Bullet allocates beyond the pools when needed.
constexpr int manifoldPoolSize = 64;
constexpr int algorithmPoolSize = 64;
// Each body in a world takes one proxy, and the simple broadphase has a fixed array of this many,
// so this bounds the number of bodies.
constexpr int maxProxies = 1024;

btDefaultCollisionConstructionInfo collisionInfo() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = manifoldPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = algorithmPoolSize;
    return info;
}

Body* bodyOf(const btCollisionObject* object) {
    return static_cast<Body*>(object->getUserPointer());
}

// Orders the two addresses so that (a, b) and (b, a) give the same key. std::less is used because
// a plain < on unrelated pointers has no guaranteed order.
std::pair<const Body*, const Body*> pairKey(const Body* a, const Body* b) {
    return std::less<const Body*>{}(a, b) ? std::pair{a, b} : std::pair{b, a};
}

} // namespace

// The Bullet objects of one world. The parts come first so that they exist
// before the dynamics world that points at them, and go after it.
struct EngineParts {
    // The dispatcher keeps a pointer to the configuration, so the configuration must stay declared
    // before it.
    EngineParts()
        : configuration(collisionInfo()), dispatcher(&configuration), broadphase(maxProxies) {}
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btSimpleBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
};

class World::Engine : private EngineParts, public btDiscreteDynamicsWorld {
public:
    // The World is still being constructed here, so the reference is only stored, not used.
    explicit Engine(World& owner)
        : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration),
          _owner(owner) {}

    btCollisionDispatcher& collisionDispatcher() { return dispatcher; }

    // One internal step of exactly dt: what stepSimulation does for a variable
    // step, without its profiler reset (a process-wide clock).
    void stepOnce(btScalar dt) {
        // The order matters: gravity is added as a force before the step integrates it, and
        // clearForces() comes last so that it does not pile up in the next step.
        saveKinematicState(dt);
        applyGravity();
        internalSingleStepSimulation(dt);
        synchronizeMotionStates();
        clearForces();
    }

    // Bullet calls this within the step once collision detection has filled the manifolds, the one
    // point where contacts are fresh and velocities still unsolved.
    void solveConstraints(btContactSolverInfo& solverInfo) override {
        _owner.beforeSolve();
        btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    }

private:
    World& _owner;
};

World::World(const WorldSettings& settings) : _settings(settings) {
    detail::prepareBullet();
    _engine = std::make_unique<Engine>(*this);
    _engine->setGravity(toBt(_settings.gravity));
    btContactSolverInfo& info = _engine->getSolverInfo();
    // At least one iteration always runs. A negative tolerance becomes 0, which lets the solver
    // stop early only when no residual is left.
    info.m_numIterations = std::max(1, _settings.solverIterations);
    info.m_leastSquaresResidualThreshold = std::max(0.0f, _settings.solverTolerance);
}

// Bullet's raw pointers are taken out while both the engine and the bodies still exist.
World::~World() {
    for (const auto& body : _bodies) {
        _engine->removeRigidBody(body->native());
        body->_world = nullptr;
    }
}

// Takes ownership. The returned reference stays valid until the body is removed or the world ends,
// because growing the vector moves only the owning pointers.
Body& World::addBody(std::unique_ptr<Body> body) {
    if (!body) {
        throw std::invalid_argument("No body to add");
    }
    if (body->_world != nullptr) {
        throw std::logic_error("The body already belongs to a world");
    }
    Body& added = *body;
    added._world = this;
    _bodies.push_back(std::move(body));
    _engine->addRigidBody(added.native());
    // A body put to sleep before it was added stays asleep, and a sleepy one counts as active.
    // Static bodies keep the state Bullet gives them.
    if (!added.isStatic()) {
        if (added.isSleeping()) {
            added.native()->forceActivationState(ISLAND_SLEEPING);
        } else {
            added.native()->forceActivationState(ACTIVE_TAG);
        }
    }
    return added;
}

std::unique_ptr<Body> World::removeBody(Body& body) {
    const auto found =
        std::find_if(_bodies.begin(), _bodies.end(),
                     [&](const std::unique_ptr<Body>& owned) { return owned.get() == &body; });
    if (found == _bodies.end()) {
        throw std::logic_error("The body does not belong to this world");
    }
    _engine->removeRigidBody(body.native());
    std::unique_ptr<Body> removed = std::move(*found);
    _bodies.erase(found);
    removed->_world = nullptr;
    // The remembered pairs and events hold raw pointers, which would dangle once the caller frees
    // the body. Forgetting them also means that a body added again reports its next touch as a new
    // collision.
    std::erase_if(_touching,
                  [&](const auto& key) { return key.first == &body || key.second == &body; });
    std::erase_if(_near,
                  [&](const auto& key) { return key.first == &body || key.second == &body; });
    std::erase_if(_collisions, [&](const CollisionEvent& event) { return event.involves(body); });
    return removed;
}

void World::refreshBounds(Body& body) {
    _engine->updateSingleAabb(body.native());
}

// The pair has no order and is stored once: setting (2, 1) after (1, 2) replaces the first entry.
void World::setContactMaterial(int materialA, int materialB, ContactMaterial material) {
    for (MaterialPair& pair : _materials) {
        if ((pair.a == materialA && pair.b == materialB) ||
            (pair.a == materialB && pair.b == materialA)) {
            pair.material = material;
            return;
        }
    }
    _materials.push_back({materialA, materialB, material});
}

ContactMaterial World::contactMaterial(int materialA, int materialB) const {
    for (const MaterialPair& pair : _materials) {
        if ((pair.a == materialA && pair.b == materialB) ||
            (pair.a == materialB && pair.b == materialA)) {
            return pair.material;
        }
    }
    return _settings.defaultMaterial;
}

void World::step(float dt) {
    // Written as a negated comparison so that NaN is refused too; the second test catches
    // infinity. Nothing has changed yet when this throws.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        throw std::invalid_argument("A step must be a positive time");
    }
    // Must come before stepOnce(), which fills the list through beforeSolve(). Events therefore
    // last only until the next step.
    _collisions.clear();
    _engine->stepOnce(dt);
    _time += double(dt);
    for (const auto& body : _bodies) {
        if (body->isStatic()) {
            continue;
        }
        btRigidBody* native = body->native();
        // A sleeping body was not integrated, so its rotation needs no correction.
        if (native->isActive()) {
            // Exact normalisation, so no drift builds up over a long replay.
            btTransform transform = native->getWorldTransform();
            btQuaternion rotation = transform.getRotation();
            rotation /= btSqrt(rotation.length2());
            transform.setRotation(rotation);
            native->setWorldTransform(transform);
        }
        // Goes before sleepTick(), so that a body Bullet woke in this step is judged by its speed
        // at once; sleepTick() ignores sleeping bodies.
        body->syncWakeFromEngine();
        if (_settings.allowSleep) {
            body->sleepTick(_time);
        }
    }
}

// Runs after collision detection and before the solver: sets each contact's
// material, and records the pairs that began to touch with their approach
// speed from the velocities the solver has not yet changed.
void World::beforeSolve() {
    std::vector<std::pair<const Body*, const Body*>> touchingNow;
    _near.clear();
    btCollisionDispatcher& dispatcher = _engine->collisionDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        Body* a = bodyOf(manifold->getBody0());
        Body* b = bodyOf(manifold->getBody1());
        if (a == nullptr || b == nullptr) {
            continue;
        }
        const ContactMaterial material =
            contactMaterial(a->settings().material, b->settings().material);
        const btRigidBody* ra = a->native();
        const btRigidBody* rb = b->native();
        // Near means that the manifold holds a point at all, even one beyond touchSlop, so a
        // touching pair is near as well.
        if (manifold->getNumContacts() > 0) {
            _near.push_back(pairKey(a, b));
        }
        bool touching = false;
        CollisionEvent event{a, b};
        // Below any real speed, so the first touching point is recorded even when its speed is 0.
        float fastest = -1.0f;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            btManifoldPoint& point = manifold->getContactPoint(j);
            // Set before the distance test, because the solver also works on points that do not
            // count as touching yet. A point at 0.003 gets its material but starts no collision;
            // one at 0.001 does both.
            point.m_combinedFriction = material.friction;
            point.m_combinedRestitution = material.restitution;
            point.m_combinedRollingFriction = material.rollingFriction;
            point.m_combinedSpinningFriction = material.spinningFriction;
            if (point.getDistance() > touchSlop) {
                continue;
            }
            touching = true;
            // Bullet wants the offset from the centre of mass in world axes and adds the spin's
            // share of the velocity at that point.
            const btVector3 va = ra->getVelocityInLocalPoint(point.getPositionWorldOnA() -
                                                             ra->getCenterOfMassPosition());
            const btVector3 vb = rb->getVelocityInLocalPoint(point.getPositionWorldOnB() -
                                                             rb->getCenterOfMassPosition());
            // The normal points from b to a, so an approach gives a negative value: a falling at
            // (0, -3, 0) onto a still b with normal (0, 1, 0) gives -3, stored as 3.
            const float speed = std::fabs((va - vb).dot(point.m_normalWorldOnB));
            if (speed > fastest) {
                fastest = speed;
                event.normalOnB = fromBt(point.m_normalWorldOnB);
                event.point = fromBt(point.getPositionWorldOnB());
                event.impactSpeed = speed;
            }
        }
        if (!touching) {
            continue;
        }
        const auto key = pairKey(a, b);
        touchingNow.push_back(key);
        // A pair that already touched in the previous step adds no event, so a resting body
        // reports once, and again only after it has parted and come back.
        if (std::find(_touching.begin(), _touching.end(), key) == _touching.end()) {
            _collisions.push_back(event);
        }
    }
    // Replaced only after the loop, which still needs the previous step's pairs for comparison.
    _touching = std::move(touchingNow);
}

// Answers from the pairs recorded in the last step, in either order of arguments; a setPose()
// since then does not show.
bool World::touching(const Body& a, const Body& b) const {
    return std::find(_touching.begin(), _touching.end(), pairKey(&a, &b)) != _touching.end();
}

bool World::nearContact(const Body& a, const Body& b) const {
    return std::find(_near.begin(), _near.end(), pairKey(&a, &b)) != _near.end();
}

// Reads Bullet's manifolds directly, giving one entry per touching point, so a pair can appear
// several times. Which body is a and which is b follows the manifold, not pairKey().
std::vector<Contact> World::contacts() const {
    std::vector<Contact> result;
    btCollisionDispatcher& dispatcher = _engine->collisionDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        Body* a = bodyOf(manifold->getBody0());
        Body* b = bodyOf(manifold->getBody1());
        if (a == nullptr || b == nullptr) {
            continue;
        }
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > touchSlop) {
                continue;
            }
            result.push_back(Contact{a, b, fromBt(point.m_normalWorldOnB),
                                     fromBt(point.getPositionWorldOnA()),
                                     fromBt(point.getPositionWorldOnB()), point.getDistance()});
        }
    }
    return result;
}

// Builds the whole world's list and then filters it, so the cost grows with all contacts, not just
// this body's.
std::vector<Contact> World::contactsOf(const Body& body) const {
    std::vector<Contact> result = contacts();
    std::erase_if(result,
                  [&](const Contact& contact) { return contact.a != &body && contact.b != &body; });
    return result;
}

} // namespace velmora::physics
