/*
 * Simulates one throw of a dice set and returns each die's recorded path, the impacts and the
 * faces it ends on. DiceThrow places the dice in a world of its own and records their starting
 * poses; run() then repeats three things: help the dice where due, advance the physics, test
 * whether to stop. The setup decides both the clock and the launch values. `_step`, `_contacts`
 * and `_quietSteps` are shared by the stopping test and the helpers. The draws come from the
 * caller's generator, so adding, dropping or reordering one changes the throw that a seed gives.
 */
#include "app/dice/dice_throw.h"

#include "app/dice/dice_die_shape.h"
#include "app/dice/dice_impact_gate.h"
#include "app/dice/dice_set_layout.h"
#include "app/dice/dice_settle_helpers.h"
#include "app/dice/dice_world.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

physics::Shape DieShapeCache::shapeFor(DieKind kind, double worldScale) {
    // The scale is compared exactly, so two scales that differ only by rounding get separate
    // shapes.
    const auto key = std::pair{kind, worldScale};
    const auto found = _shapes.find(key);
    if (found != _shapes.end()) {
        return found->second;
    }
    physics::Shape shape = buildDieShape(kind, worldScale);
    _shapes.emplace(key, shape);
    return shape;
}

int dice::stepsFor(double seconds) {
    // Rounds up, so a positive duration lasts at least one step.
    return int(std::ceil(seconds / recordedStep));
}

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// The clock of one throw, in recorded steps, and its rest thresholds.
struct ThrowLimits {
    int longest;
    int shortest;
    int assistStart;
    int quietStepsNeeded;
    double quietLinear;
    double quietAngular;
};

ThrowLimits limitsFor(const DiceThrowSetup& setup) {
    const double s = setup.plan.strength;
    if (setup.reducedMotion) {
        return {dice::stepsFor(1.6), dice::stepsFor(0.25), dice::stepsFor(0.45), 6, 1.1, 1.1};
    }
    // At strength 0 a throw may last 4.5 s with help from 2.35 s on; at strength 1 it is 7.5 s and
    // 3.05 s. Help has to start before the longest time or the assist never runs.
    return {dice::stepsFor(4.5 + 3.0 * s),
            dice::stepsFor(0.6),
            dice::stepsFor(2.35 + 0.7 * s),
            12,
            0.5,
            0.5};
}

constexpr int assistRampSteps = 72;
constexpr double tiltedFlatness = 0.94;
constexpr double hopFlatness = 0.97;
constexpr double looseQuiet = 1.1;
constexpr double restQuiet = 0.5;
constexpr int maxHops = 3;
constexpr int tiltStepsBeforeHop = 8;
constexpr int maxKicks = 5;
constexpr int maxPushes = 3;
constexpr int helpedSteps = 36;
constexpr int stepsBetweenPushes = 44;
constexpr int wantedImpactsCap = 3;
constexpr double gravityMagnitude = 100.0;

// The five launch values of a mode.
struct LaunchValues {
    double speedFactor;
    double dropHeight;
    double verticalSpeed;
    double spinAmplitude;
    bool targeted;
    double tilt;
};

LaunchValues launchValuesFor(const DiceThrowSetup& setup) {
    const DiceLaunchPlan& plan = setup.plan;
    const double spin = plan.spinRate * setup.spinScale;
    switch (setup.mode) {
    case DiceThrowMode::live:
    case DiceThrowMode::natural:
        // Reduced motion turns the lift around, so the dice start downward instead of rising
        // first.
        return {1.0,  plan.dropHeight, setup.reducedMotion ? -plan.liftSpeed : plan.liftSpeed,
                spin, false,           0.0};
    case DiceThrowMode::steered:
        // The dice are dropped lower, slower and with less spin, so they keep more of the chosen
        // orientation. A planned drop height of 10 becomes 5.5, while 20 would give 11 and is cut
        // to 9.
        return {0.4,
                std::min(0.55 * plan.dropHeight, 9.0),
                -std::min(0.55 * plan.liftSpeed, 6.0),
                std::min(spin, 2.0),
                true,
                0.25};
    case DiceThrowMode::gentle:
        return {0.06, 3.2, -2.0, std::min(spin, 0.6), true, 0.08};
    }
    Q_UNREACHABLE();
    return {};
}

// One die of the throw and the planner's bookkeeping for it.
struct ThrownDie {
    physics::Body* body = nullptr;
    DieKind kind = DieKind::d6;
    DiceImpactGate gate;
    // Far enough in the past that an untouched die does not count as just helped: at step 0 the
    // difference is 120, above both helpedSteps and stepsBetweenPushes.
    int lastNudge = -120;
    int lastPush = -120;
    int hops = 0;
    int kicks = 0;
    int pushes = 0;
    int tiltCounter = 0;
    // The planner damps the bodies itself (the adapter's damping is fixed
    // when a body is made, and the settle assist changes it).
    double linearDamping = 0.0;
    double angularDamping = 0.0;
};

glm::dvec3 positionOf(const physics::Body& body) {
    return glm::dvec3(body.position());
}

glm::vec3 toVec3(glm::dvec3 v) {
    return glm::vec3(v);
}

bool hasEscaped(glm::dvec3 p) {
    // Tested first because every comparison with a value that is not a number is false, which
    // would let such a die pass as still on the table.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        return true;
    }
    return p.y < -1.5 || std::fabs(p.x) > 21.0 || std::fabs(p.z) > 21.0;
}

// Narrower than hasEscaped on purpose of the result: a die at x = 20.5 does not stop the throw,
// but finish() will not call it settled.
bool isInBounds(glm::dvec3 p) {
    return p.y >= -0.25 && std::fabs(p.x) < 20.0 && std::fabs(p.z) < 20.0;
}

// Velocities decay by (1 - damping) per second, as a damped body's do.
void applyDamping(ThrownDie& die, double dt) {
    // The power makes the decay independent of the step length: damping 0.4 leaves 0.6 of the
    // speed after one second and about 0.77 after half a second. The clamp keeps the base from
    // going negative, where the power would not be a number.
    const double linear = std::pow(1.0 - std::clamp(die.linearDamping, 0.0, 1.0), dt);
    const double angular = std::pow(1.0 - std::clamp(die.angularDamping, 0.0, 1.0), dt);
    die.body->setLinearVelocity(die.body->linearVelocity() * float(linear));
    die.body->setAngularVelocity(die.body->angularVelocity() * float(angular));
}

glm::quat randomOrientation(SeededRandom& random) {
    // Each draw has its own statement because C++ does not fix the order in which the operands of
    // one expression are evaluated; drawn inline, the angles could swap between compilers.
    // randomSpin does the same.
    const double yaw = twoPi * random.nextDouble();
    const double pitch = twoPi * random.nextDouble();
    const double roll = twoPi * random.nextDouble();
    const glm::dquat q = glm::angleAxis(yaw, glm::dvec3(0.0, 1.0, 0.0)) *
                         glm::angleAxis(pitch, glm::dvec3(1.0, 0.0, 0.0)) *
                         glm::angleAxis(roll, glm::dvec3(0.0, 0.0, 1.0));
    return glm::quat(glm::normalize(q));
}

glm::vec3 randomSpin(SeededRandom& random, double amplitude) {
    // For draws from 0 to 1 each component stays within half the amplitude either way, so
    // amplitude 4 gives -2 to 2.
    const double x = (random.nextDouble() - 0.5) * amplitude;
    const double y = (random.nextDouble() - 0.5) * amplitude;
    const double z = (random.nextDouble() - 0.5) * amplitude;
    return glm::vec3(float(x), float(y), float(z));
}

// Good for a single run, since finish() moves the recordings out. It keeps references to the setup
// and the generator, so both must outlive it.
class DiceThrow {
public:
    DiceThrow(const DiceThrowSetup& setup, SeededRandom& random, DieShapeCache* shapes)
        : _setup(setup), _random(random), _limits(limitsFor(setup)), _world(buildDiceWorld()) {
        placeDice(shapes);
    }

    DiceThrowResult run() {
        bool escaped = false;
        while (true) {
            if (_step >= _limits.longest) {
                break;
            }
            // Help comes before advance(), so a changed velocity acts in the very next frame. Both
            // helpers judge support by the contacts of the previous advance.
            if (_step >= _limits.assistStart) {
                assistSettling();
            }
            if (_setup.mode == DiceThrowMode::live && _step >= _limits.shortest) {
                hopTiltedDice();
            }
            advance();
            if (anyEscaped()) {
                escaped = true;
                break;
            }
            // Counts quiet steps in a row; one restless step starts the count again.
            _quietSteps = diceAllQuiet(_bodies, _limits.quietLinear, _limits.quietAngular)
                              ? _quietSteps + 1
                              : 0;
            // A die in the air can be slow at the top of its path, so the throw cannot end here
            // until all dice have support. The longest time still ends it.
            if (!allSupported()) {
                continue;
            }
            const bool tilted = anyTilted();
            if (_setup.mode == DiceThrowMode::natural && tilted &&
                diceAllQuiet(_bodies, looseQuiet, looseQuiet)) {
                // False means that no tilted die has kicks left, as kickTiltedDice uses the same
                // flatness limit as anyTilted. The throw then ends with a die still tilted, and
                // finish() reports restedFlat as false.
                if (kickTiltedDice()) {
                    _quietSteps = 0;
                    continue;
                }
                // Every tilted die has used its kicks.
                break;
            }
            const bool live = _setup.mode == DiceThrowMode::live;
            // A plan that asks for 5 impacts needs only 3, one that asks for 1 needs 1. A live
            // throw drops the demand once the assist has begun, so a throw with few impacts does
            // not have to run to the limit.
            const bool enoughImpacts =
                int(_impacts.size()) >= std::min(_setup.plan.minImpacts, wantedImpactsCap) ||
                (live && _step > _limits.assistStart);
            // Outside live mode a tilted die keeps the throw going; a live throw may end with one,
            // having had its hops.
            if (_step >= _limits.shortest && _quietSteps >= _limits.quietStepsNeeded &&
                enoughImpacts && (!tilted || live)) {
                break;
            }
        }
        return finish(escaped);
    }

private:
    void placeDice(DieShapeCache* shapes) {
        const DiceSpec& spec = _setup.spec;
        const int n = spec.dieCount();
        const LaunchValues launch = launchValuesFor(_setup);
        const DiceLaunchPlan& plan = _setup.plan;
        const glm::dvec3 forward(std::cos(plan.yaw), 0.0, std::sin(plan.yaw));
        const glm::dvec3 side(-std::sin(plan.yaw), 0.0, std::cos(plan.yaw));

        _dice.resize(std::size_t(n));
        _bodies.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            ThrownDie& die = _dice[std::size_t(i)];
            die.kind = spec.dice().at(i);

            // Drawn for sets of several dice too, where the value goes unused, so the draws after
            // it keep their place in the sequence.
            const double r1 = _random.nextDouble();
            double sideways = 0.0;
            double along = 0.0;
            double jitter = 1.0;
            if (n == 1) {
                sideways = (r1 - 0.5) * 2.4;
            } else {
                // Several dice start from a fixed cluster layout, turned to the throw direction by
                // `side` and `forward`. The small jitter disturbs that spacing only slightly, by
                // up to 0.09 each way for draws from 0 to 1.
                const glm::dvec3 offset = diceClusterOffset(spec, i);
                sideways = offset.x;
                along = offset.z;
                jitter = 0.18;
            }

            const double worldScale = diceScaleForSpecAt(spec, i);
            physics::Shape shape = shapes ? shapes->shapeFor(die.kind, worldScale)
                                          : buildDieShape(die.kind, worldScale);

            const double r2 = _random.nextDouble();
            const double r3 = _random.nextDouble();
            const double r4 = _random.nextDouble();
            const glm::dvec3 start(
                plan.offsetX + side.x * sideways + forward.x * along + (r2 - 0.5) * jitter,
                launch.dropHeight + 1.5 * r3,
                plan.offsetZ + side.z * sideways + forward.z * along + (r4 - 0.5) * jitter);

            const glm::quat orientation =
                launch.targeted
                    ? diceOrientationWithFaceUp(die.kind, _setup.targetFaces.value(i, 1), _random,
                                                launch.tilt)
                    : randomOrientation(_random);

            const double r5 = _random.nextDouble();
            const double r6 = _random.nextDouble();
            const double r7 = _random.nextDouble();
            // Varies the speed from 0.7 to 1.3 times its planned value. A steered throw planned at
            // 20 has 8 as its middle speed and ranges from 5.6 to 10.4.
            const double speed = plan.throwSpeed * launch.speedFactor * (0.7 + 0.6 * r5);
            const glm::dvec3 velocity(forward.x * speed + side.x * 2.0 * (r6 - 0.5),
                                      launch.verticalSpeed,
                                      forward.z * speed + side.z * 2.0 * (r7 - 0.5));
            const glm::vec3 spin = randomSpin(_random, launch.spinAmplitude);

            physics::BodySettings settings;
            settings.mass = 1.0f;
            // Any damping set here would come on top of what applyDamping takes off after each
            // physics step.
            settings.linearDamping = 0.0f;
            settings.angularDamping = 0.0f;
            // Rest is judged by this planner from the speeds, over several steps, so the engine
            // must not put a body to sleep by its own rule.
            settings.allowSleep = false;
            settings.material = dice::dieMaterial;
            die.linearDamping = _setup.reducedMotion ? 0.85 : 0.4;
            die.angularDamping = _setup.reducedMotion ? 0.85 : 0.5;
            auto body = std::make_unique<physics::Body>(std::move(shape), settings, toVec3(start),
                                                        orientation);
            body->setLinearVelocity(toVec3(velocity));
            body->setAngularVelocity(spin);
            // The world takes over the body; the pointers in `_dice` and `_bodies` are borrowed
            // and hold only while `_world` keeps it.
            die.body = &_world->addBody(std::move(body));
            _bodies.push_back(die.body);
        }

        // One more than the steps, because the starting pose recorded below is frame 0. From then
        // on the frame index equals `_step`.
        const int expectedFrames = _limits.longest + 1;
        _frames.resize(std::size_t(n));
        for (auto& frames : _frames) {
            frames.reserve(std::size_t(expectedFrames));
        }
        record();
    }

    void record() {
        for (std::size_t i = 0; i < _dice.size(); ++i) {
            _frames[i].push_back(
                DiceBodyFrame{_dice[i].body->position(), _dice[i].body->orientation()});
        }
    }

    // Two physics steps, the impacts they brought, then one recorded frame.
    void advance() {
        for (int sub = 0; sub < 2; ++sub) {
            _world->step(dice::physicsStep);
            for (ThrownDie& die : _dice) {
                applyDamping(die, double(dice::physicsStep));
            }
            for (const physics::CollisionEvent& event : _world->collisions()) {
                // Goes through all dice without stopping at a match, because a collision between
                // two dice is offered to the gates of both. The impact carries the step being
                // left, as `_step` goes up only after both physics steps.
                for (ThrownDie& die : _dice) {
                    if (event.involves(*die.body)) {
                        const glm::vec3 p = die.body->position();
                        die.gate.offer(_step, event.impactSpeed, p.x, p.z, _impacts);
                    }
                }
            }
        }
        _contacts = _world->contacts();
        ++_step;
        record();
    }

    bool supported(const ThrownDie& die) const {
        return diceHasSupport(*die.body, _contacts, _bodies);
    }

    bool allSupported() const {
        return std::all_of(_dice.begin(), _dice.end(),
                           [this](const ThrownDie& die) { return supported(die); });
    }

    bool anyTilted() const {
        return std::any_of(_dice.begin(), _dice.end(), [](const ThrownDie& die) {
            return flatness(die.kind, die.body->orientation()) <= tiltedFlatness;
        });
    }

    bool anyEscaped() const {
        return std::any_of(_dice.begin(), _dice.end(),
                           [](const ThrownDie& die) { return hasEscaped(positionOf(*die.body)); });
    }

    // Calms the dice late in a throw and brings back dice that hang high.
    void assistSettling() {
        const double a =
            std::clamp(double(_step - _limits.assistStart) / assistRampSteps, 0.0, 1.0);
        for (ThrownDie& die : _dice) {
            physics::Body& body = *die.body;
            // A die that was just hopped, kicked or pushed gets light damping for a while, or the
            // assist would smother the motion it was given.
            if (_step - die.lastNudge < helpedSteps || _step - die.lastPush < helpedSteps) {
                die.linearDamping = 0.44;
                die.angularDamping = 0.5;
            } else {
                // Damping only grows here, so the 0.85 of reduced motion is not lowered. At a =
                // 0.5 the ramp gives 0.73 linear and 0.74 angular, at a = 1 it gives 0.90 and
                // 0.88.
                die.linearDamping = std::max(die.linearDamping, 0.56 + 0.34 * a);
                die.angularDamping = std::max(die.angularDamping, 0.6 + 0.28 * a);
            }

            glm::dvec3 position = positionOf(body);
            glm::vec3 velocity = body.linearVelocity();
            if (position.y > 5.0 && velocity.y > 0.0f) {
                velocity.y *= float(1.0 - 0.16 * a);
                body.setLinearVelocity(velocity);
            }

            // Catches a die that hangs high, nearly still and without support. The push waits
            // until 40 steps into the ramp (40 / 72 is just above 0.55), and the gap between
            // pushes outlasts the light damping of the one before.
            if (a > 0.55 && position.y > 6.0 && std::fabs(velocity.y) < 3.0f && !supported(die) &&
                die.pushes < maxPushes && _step - die.lastPush > stepsBetweenPushes) {
                glm::dvec3 d = diceTowardTableCentre(position);
                // Without a direction to the centre the die is sent back against the throw; adding
                // pi to the yaw reverses `forward`.
                if (glm::dot(d, d) == 0.0) {
                    const double back = _setup.plan.yaw + std::numbers::pi;
                    d = glm::dvec3(std::cos(back), 0.0, std::sin(back));
                }
                body.setLinearVelocity(glm::vec3(float(5.2 * d.x), -5.5f, float(5.2 * d.z)));
                body.setAngularVelocity(randomSpin(_random, 4.0));
                ++die.pushes;
                die.lastPush = _step;
                body.wakeUp();
            }
        }
    }

    // Lifts a die that rests tilted for a while and turns it toward its face.
    void hopTiltedDice() {
        for (ThrownDie& die : _dice) {
            physics::Body& body = *die.body;
            const glm::quat orientation = body.orientation();
            // Stricter than anyTilted: a die with flatness 0.95 is turned here although it would
            // not count as tilted. A flat or moving die starts its count afresh, while one that
            // merely lacks support below keeps it.
            if (flatness(die.kind, orientation) >= hopFlatness ||
                glm::length(body.linearVelocity()) >= 2.0f ||
                glm::length(body.angularVelocity()) >= 2.0f) {
                die.tiltCounter = 0;
                continue;
            }
            if (!supported(die)) {
                continue;
            }
            if (++die.tiltCounter < tiltStepsBeforeHop || die.hops >= maxHops) {
                continue;
            }
            ++die.hops;
            die.tiltCounter = 0;
            die.lastNudge = _step;

            // The axis that turns the upper face level; before normalizing, its length is the sine
            // of the tilt. At 30 degrees that is 0.5, and the arcsine gives 0.524 rad. The clamp
            // keeps rounding above 1 from making the arcsine invalid.
            glm::dvec3 axis = glm::cross(glm::dvec3(upFaceNormal(die.kind, orientation)),
                                         glm::dvec3(0.0, 1.0, 0.0));
            const double angle = std::asin(std::clamp(glm::length(axis), 0.0, 1.0));
            if (glm::dot(axis, axis) > 1e-10) {
                axis = glm::normalize(axis);
            }

            const glm::dvec3 position = positionOf(body);
            glm::dvec3 d(-position.x, 0.0, -position.z);
            if (glm::dot(d, d) > 1e-6) {
                d = glm::normalize(d);
            }
            for (const ThrownDie& other : _dice) {
                if (&other == &die) {
                    continue;
                }
                const glm::dvec3 otherPosition = positionOf(*other.body);
                const glm::dvec3 away(position.x - otherPosition.x, 0.0,
                                      position.z - otherPosition.z);
                const double distance = glm::length(away);
                if (distance > 1e-6 && distance < 4.0) {
                    // Each near neighbour outweighs the pull to the centre. For a die at x = 3
                    // with a neighbour at x = 1, the centre gives -1 and the neighbour +1.5, so
                    // the die hops outward, clear of the other.
                    d += 1.5 * away / distance;
                }
            }
            // If the pulls cancel out, `d` stays near zero and the die hops almost straight up;
            // normalizing it would divide by nearly nothing.
            if (glm::dot(d, d) > 1e-6) {
                d = glm::normalize(d);
            }

            body.setPose(toVec3(position + glm::dvec3(0.04 * d.x, 0.04, 0.04 * d.z)), orientation);
            // 14 / gravityMagnitude is the flight time of the hop, twice the lift speed of 7 over
            // gravity, or 0.14 s. A tilt of 0.524 rad then needs about 3.7 rad/s to finish in the
            // air. Change the 14 together with the 7 below.
            const double spinRate = std::clamp(angle / (14.0 / gravityMagnitude), 1.5, 9.0);
            body.setLinearVelocity(glm::vec3(float(2.5 * d.x), 7.0f, float(2.5 * d.z)));
            body.setAngularVelocity(toVec3(axis * spinRate));
            body.wakeUp();
            // The quiet steps counted before the hop must not help to end the throw while the die
            // is in the air.
            _quietSteps = 0;
        }
    }

    // Returns whether any die could still be kicked.
    bool kickTiltedDice() {
        bool kicked = false;
        for (ThrownDie& die : _dice) {
            physics::Body& body = *die.body;
            if (flatness(die.kind, body.orientation()) > tiltedFlatness || die.kicks >= maxKicks) {
                continue;
            }
            ++die.kicks;
            die.lastNudge = _step;
            const glm::dvec3 d = diceTowardTableCentre(positionOf(body));
            // Drawn only for dice that are really kicked, so the later draws depend on how the
            // throw has gone.
            const double rx = _random.nextDouble();
            const double rz = _random.nextDouble();
            body.setLinearVelocity(
                glm::vec3(float(rx - 0.5 + 1.6 * d.x), 2.2f, float(rz - 0.5 + 1.6 * d.z)));
            body.setAngularVelocity(randomSpin(_random, 7.0));
            body.wakeUp();
            kicked = true;
        }
        return kicked;
    }

    DiceThrowResult finish(bool escaped) {
        DiceThrowResult result;
        result.escaped = escaped;
        result.settled =
            !escaped && std::all_of(_dice.begin(), _dice.end(), [](const ThrownDie& die) {
                return isInBounds(positionOf(*die.body));
            });
        // Phrased as "not greater" so that a flatness that is not a number counts as not flat.
        const bool flat = std::none_of(_dice.begin(), _dice.end(), [](const ThrownDie& die) {
            return !(flatness(die.kind, die.body->orientation()) > tiltedFlatness);
        });
        // `settled` alone says only that the dice stayed on the table; they may still be moving or
        // tilted. This flag adds support, low speed and flatness, whatever ended the loop.
        result.restedFlat =
            result.settled && allSupported() && diceAllQuiet(_bodies, restQuiet, restQuiet) && flat;
        for (const ThrownDie& die : _dice) {
            // Appended in the order of the set's dice, the order DiceSpec::isValidOutcome expects,
            // and filled in even when a die escaped.
            result.faces.append(faceUp(die.kind, die.body->orientation()));
            result.hops += die.hops;
            result.kicks += die.kicks;
            result.pushes += die.pushes;
        }
        result.framesPerDie = std::move(_frames);
        result.impacts = std::move(_impacts);
        return result;
    }

    const DiceThrowSetup& _setup;
    SeededRandom& _random;
    const ThrowLimits _limits;
    std::unique_ptr<physics::World> _world;
    std::vector<ThrownDie> _dice;
    std::vector<physics::Body*> _bodies;
    std::vector<std::vector<DiceBodyFrame>> _frames;
    std::vector<DiceImpactEvent> _impacts;
    // The touching points after the last recorded step.
    std::vector<physics::Contact> _contacts;
    int _step = 0;
    int _quietSteps = 0;
};

} // namespace

// Without a cache each die's shape is built anew; with one, shapes carry over between throws that
// share it.
DiceThrowResult simulateDiceThrow(const DiceThrowSetup& setup, SeededRandom& random,
                                  DieShapeCache* shapes) {
    return DiceThrow(setup, random, shapes).run();
}

} // namespace velmora
