/*
 * Runs a coin flip as phases: idle, windup, airborne, stabilizing, revealed. flip asks the runner
 * for a trajectory while the thumb winds up; advance, called once per frame, then replays its
 * frames, turns the coin onto the ticket's face and reveals the value. After that the coin becomes
 * a live physics body that toss can kick without changing the result. The waiting callback fires
 * once, at the reveal or in dispose. A new flip or a reset brings the coin back to the hand.
 */
#include "app/coin/coin3d_stage_core.h"

#include "app/coin/coin_flip_planner.h"
#include "app/coin/coin_room_scene.h"
#include "app/coin/coin_world.h"
#include "app/platform/errors.h"
#include "app/tactile/nlerp.h"
#include "app/ui/effects/effect_curves.h"

#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/lights/point_light.h"
#include "scene3d/scenes/scene.h"

#include "physics/body.h"
#include "physics/world.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace velmora {

namespace {
constexpr const char* kNotReady = "3D coin is not ready";
constexpr const char* kAlreadyFlipping = "3D coin is already flipping";
constexpr const char* kDisposed = "3D coin disposed during flip";
constexpr double kReleaseDrop = 0.1;
constexpr glm::vec3 kCoinLightHome{0.35f, 2.9f, 1.1f};
// A coin at most this far above the pad's rest lies on it.
constexpr float kSupportTolerance = 0.03f;

// Drops the alpha byte: 0xFFFFC857 becomes 0xFFC857.
scene3d::Color colorOf(unsigned argb) { return scene3d::Color(argb & 0xFFFFFFu); }

// Joins two 32-bit draws, one in each half. It seeds _tossRandom alone, so tosses differ from run
// to run, while flip plans from the ticket's seed.
std::int64_t unseeded() {
    std::random_device device;
    return (static_cast<std::int64_t>(device()) << 32) ^ static_cast<std::int64_t>(device());
}
} // namespace

Coin3dStageCore::Coin3dStageCore(std::unique_ptr<CoinFlipPlanRunner> runner)
    : _runner(std::move(runner)), _world(buildCoinWorld()), _tossRandom(unseeded()) {}

// Destroying the core mid-flip still fails the waiting callback, through dispose.
Coin3dStageCore::~Coin3dStageCore() {
    if (!_disposed) {
        dispose();
    }
}

void Coin3dStageCore::setReducedMotion(bool on) {
    _reducedMotion = on;
    // Takes effect at once: a flip under way measures its elapsed time against the new durations.
    _timing = CoinStageTiming::forMotion(on);
}

// Just stored. finishFlip reads them at the reveal, so a later change leaves the light as it is
// until the next one.
void Coin3dStageCore::setColors(unsigned headsArgb, unsigned tailsArgb) {
    _headsColor = headsArgb;
    _tailsColor = tailsArgb;
}

void Coin3dStageCore::setSurfaceSize(double width, double height) {
    _aspect = coin_camera::aspectOf(width, height);
    _framing = coin_camera::framingFor(_aspect);
    if (_room) {
        // A surface not laid out yet has no width: keep a usable projection.
        _room->camera().aspect = _aspect > 0.0 ? static_cast<float>(_aspect) : 1.0f;
        _room->camera().updateProjectionMatrix();
    }
}

void Coin3dStageCore::attachRoom(std::unique_ptr<CoinRoomScene> room) {
    _room = std::move(room);
    // Must be read before returnCoinToHand, because setHand moves the hand and adds its offsets to
    // this origin.
    _handOrigin = _room->hand().position;
    // A width of _aspect over a height of 1 has the same ratio, so the new camera gets the size
    // that was set before the room existed.
    setSurfaceSize(_aspect, 1.0);
    returnCoinToHand();
    notify();
}

// Both checks throw before anything changes, so a refused call leaves a running flip and its
// callback untouched. A flip may start from idle or straight from revealed.
void Coin3dStageCore::flip(const GestureStrength& strength, const OutcomeTicket<bool>& ticket,
                           double bend, FlipDone done) {
    if (!isReady()) {
        throw StateError(kNotReady);
    }
    if (_phase == CoinPhase::windup || _phase == CoinPhase::airborne ||
        _phase == CoinPhase::stabilizing) {
        throw StateError(kAlreadyFlipping);
    }
    // Puts the coin back in the thumb's socket first; the release pose below is measured through
    // that parent.
    returnCoinToHand();
    _ticket.emplace(ticket);
    _trajectory.reset();
    _plan = CoinLaunchPlan::fromGesture(strength, ticket.seed());
    _runId = _run.begin(ticket);
    _phase = CoinPhase::windup;
    _windupTime = coinWindupStartTime(bend, strength.normalized, _timing);
    _bendTarget = 0.0;
    _heldBend = 0.0;
    _aimYaw = 0.0;
    _airborneTime = 0.0;
    // Negative means the strike has not begun; advanceWindup branches on it.
    _strikeTime = -1.0;
    _replayIndex = 0;
    _lastReplayIndex = -1;
    _pendingImpactFrame.reset();
    _released = false;
    _driver.reset();
    // Held until finishFlip or dispose takes it. reset can't strand it, since it refuses to act
    // while a flip runs.
    _pending = std::move(done);

    // The release pose: where the coin leaves the pad, just past rest.
    auto& pivot = _room->thumbPivot();
    // The thumb is turned to the release angle just long enough to measure the coin's world pose,
    // then turned back, all before a frame is drawn. The matrices are updated by hand because the
    // world pose is read from them.
    pivot.setRotationZ(_room->thumbRestAngle() - static_cast<float>(kReleaseDrop));
    _room->scene().updateMatrixWorld(true);
    CoinFlipPlanRequest request{strength, _room->coinRoot().getWorldQuaternion(),
                                _room->coinRoot().getWorldPosition(), ticket};
    pivot.setRotationZ(_room->thumbRestAngle());
    _room->scene().updateMatrixWorld(true);

    // The answer may come after a newer flip or after this object is gone. The id rejects the
    // first case, and the weak pointer keeps the lambda from touching a dead core in the second.
    const int runId = _runId;
    std::weak_ptr<int> alive = _alive;
    _runner->start(std::move(request), [this, alive, runId](CoinFlipTrajectory trajectory) {
        if (alive.lock()) {
            acceptTrajectory(runId, std::move(trajectory));
        }
    });
    notify();
}

// Drops answers for another run, a cancelled run or a disposed core. An empty trajectory is
// dropped too, because the replay reads its front and back frames. Accepting one is what lets
// advanceWindup begin the strike.
void Coin3dStageCore::acceptTrajectory(int runId, CoinFlipTrajectory trajectory) {
    if (_disposed || runId != _runId || !_run.isCurrent(runId) || trajectory.frames.empty()) {
        return;
    }
    // Copied before the next line moves the trajectory away. From here strength and camera motion
    // follow the plan the frames were made with.
    _plan = trajectory.plan;
    _trajectory.emplace(std::move(trajectory));
}

void Coin3dStageCore::toss(const GestureStrength& strength) {
    if (_phase != CoinPhase::revealed || _playgroundBody == nullptr || !_room) {
        return;
    }
    // A kicked coin must earn a full run of calm frames again before it may sleep.
    _calmFrames = 0;
    // Starts the body from the pose on screen, so the kick begins without a jump.
    _playgroundBody->setPose(_room->coinRoot().position, _room->coinRoot().quaternion());
    const CoinTossImpulse impulse = sandboxCoinToss(strength, _tossRandom);
    _playgroundBody->wakeUp();
    _playgroundBody->setLinearVelocity(impulse.velocity);
    _playgroundBody->setAngularVelocity(impulse.angularVelocity);
}

void Coin3dStageCore::holdAim(double aim) {
    // clamp lets NaN through, and moveCamera builds on its previous position, so one bad value
    // could stick in the camera.
    if (std::isfinite(aim)) {
        _aimYaw = std::clamp(aim, -0.6, 0.6);
    }
}

void Coin3dStageCore::holdBend(double bend) {
    if (_phase == CoinPhase::idle && isReady() && std::isfinite(bend)) {
        // Sets a target only; the idle branch of advance eases _heldBend towards it.
        _bendTarget = std::clamp(bend, 0.0, 1.0);
    }
}

// Refused during a flip, so a promised result isn't dropped. From revealed it clears the run and
// puts the coin back in the hand.
void Coin3dStageCore::reset() {
    if (!isReady() || _phase == CoinPhase::windup || _phase == CoinPhase::airborne ||
        _phase == CoinPhase::stabilizing) {
        return;
    }
    _run.cancel();
    _ticket.reset();
    _trajectory.reset();
    _plan.reset();
    returnCoinToHand();
    _phase = CoinPhase::idle;
    notify();
}

bool Coin3dStageCore::canToss() const {
    return isReady() && _phase == CoinPhase::revealed && _playgroundBody != nullptr;
}

bool Coin3dStageCore::playgroundAwake() const {
    return _playgroundBody != nullptr && !_playgroundBody->isSleeping();
}

void Coin3dStageCore::dispose() {
    if (_disposed) {
        return;
    }
    // Set first, so a trajectory arriving from now on is rejected.
    _disposed = true;
    _run.cancel();
    removePlayground();
    if (_pending) {
        // Moved out and cleared before the call, so code reached from the callback can't fire it
        // twice.
        auto done = std::move(_pending);
        _pending = nullptr;
        done(std::nullopt, kDisposed);
    }
}

void Coin3dStageCore::advance(double dt) {
    // A negative or non-finite step would spoil _elapsed, which drives the light, the windup
    // camera and the impact gap. Zero is allowed.
    if (!isReady() || !std::isfinite(dt) || dt < 0.0) {
        return;
    }
    _elapsed += dt;
    switch (_phase) {
    case CoinPhase::idle:
        _heldBend = coin_launcher::easeHeldBend(_heldBend, _bendTarget);
        setThumb(coin_launcher::heldThumb(_heldBend));
        pulseCoinLight(false);
        break;
    case CoinPhase::windup:
        advanceWindup(dt);
        break;
    case CoinPhase::airborne:
        advanceAirborne(dt);
        break;
    case CoinPhase::stabilizing:
        advanceBlend(dt);
        break;
    case CoinPhase::revealed:
        advanceHandExit(dt);
        pulseCoinLight(true);
        advancePlayground(dt);
        break;
    }
    // The spring follows the thumb and the camera follows the coin, so both come after the phase
    // has moved them.
    squashSpring();
    moveCamera(false);
}

// Works in two parts: the thumb bends until the peak, then strikes. If the peak passes before a
// trajectory has arrived, the windup goes on and the strike starts on the first frame that has
// one.
void Coin3dStageCore::advanceWindup(double dt) {
    const double strength = _plan ? _plan->strength : 0.0;
    if (_strikeTime < 0.0) {
        _windupTime += dt;
        const double progress = std::clamp(_windupTime / _timing.windup, 0.0, 1.0);
        setThumb(coin_launcher::windupThumb(_windupTime, strength, _timing));
        setHand(coin_launcher::windupHand(_windupTime, _timing, _reducedMotion));
        if (!_released && progress >= _timing.peakFraction && _trajectory) {
            _strikeTime = 0.0;
        }
        return;
    }
    _strikeTime += dt;
    const double s = std::clamp(_strikeTime / _timing.strike, 0.0, 1.0);
    setThumb(coin_launcher::strikeThumb(s, strength));
    // Tested before the end of the strike, so one long frame that takes s straight to 1 still
    // releases the coin before the phase becomes airborne.
    if (s >= CoinStageTiming::releaseAt && !_released) {
        release();
    }
    if (s >= 1.0) {
        _strikeTime = -1.0;
        _phase = CoinPhase::airborne;
        _windupTime = 0.0;
        _airborneTime = 0.0;
    }
}

// Hands the coin from the thumb to the recorded flight.
void Coin3dStageCore::release() {
    if (!_trajectory || !_ticket) {
        return;
    }
    _released = true;
    if (auto* spring = _room->springCoils()) {
        spring->visible = false;
    }
    // The frames hold world positions. With the scene as parent instead of the socket, showPose
    // can write them straight into the coin.
    _room->scene().attach(&_room->coinRoot());
    _replayIndex = 0;
    _lastReplayIndex = 0;
    _pendingImpactFrame.reset();
    // Keeps the first impact above the threshold and ignores the rest, so a flight signals at most
    // one.
    for (const CoinFlipImpact& impact : _trajectory->impacts) {
        if (impact.speed > kImpactSpeed) {
            _pendingImpactFrame = impact.frame;
            break;
        }
    }
    const CoinFlipFrame& first = _trajectory->frames.front();
    showPose(first.position, first.orientation);
    _run.launch(_runId);
    // A last frame above this height means the coin came to rest on the launcher, so the hand has
    // to stay in view under it.
    _restsOnLauncher = _trajectory->frames.back().position.y > coin::launcherRestHeight;
}

void Coin3dStageCore::advanceAirborne(double dt) {
    const double strength = _plan ? _plan->strength : 0.0;
    _airborneTime += dt;
    // The hand first recoils; after 0.25 it slides away, unless the coin is going to land on it.
    if (_airborneTime > 0.25 && !_restsOnLauncher) {
        advanceHandExit(dt);
    } else {
        setThumb(coin_launcher::recoilThumb(_airborneTime, strength, _reducedMotion));
        setHand(coin_launcher::recoilHand(_airborneTime, strength, _reducedMotion));
    }
    if (!_trajectory) {
        return;
    }
    const auto& frames = _trajectory->frames;
    const int last = static_cast<int>(frames.size()) - 1;
    // Every step the driver takes moves the replay one recorded frame, stopping at the last. A
    // slow screen frame may take several steps and a fast one none.
    _driver.advance(
        [this, last](double) {
            if (_replayIndex < last) {
                ++_replayIndex;
            }
        },
        dt);
    if (_replayIndex != _lastReplayIndex) {
        _lastReplayIndex = _replayIndex;
        // Uses >= because the replay can skip past the frame: with an impact at 10 and a jump from
        // 9 to 12 it still fires, and clearing the value first stops a repeat.
        if (_pendingImpactFrame && _replayIndex >= *_pendingImpactFrame) {
            _pendingImpactFrame.reset();
            if (_onImpact) {
                _onImpact(coinAlignment());
            }
        }
    }
    // Blends towards the following frame by the driver's leftover time. At the last frame there is
    // none: with 100 frames, index 99 gives next 99 and alpha 0.
    const int next = std::min(_replayIndex + 1, last);
    const float alpha = next == _replayIndex ? 0.0f : static_cast<float>(_driver.interpolationAlpha());
    const CoinFlipFrame& a = frames[static_cast<std::size_t>(_replayIndex)];
    const CoinFlipFrame& b = frames[static_cast<std::size_t>(next)];
    showPose(glm::mix(a.position, b.position, alpha), nlerp(a.orientation, b.orientation, alpha));
    // A one-frame trajectory has last = 0, so it goes to the blend on its first airborne step.
    if (_replayIndex >= last) {
        beginBlend();
    }
}

// Fixes where the coin will lie. The face comes from the ticket's value, so the shown side agrees
// with the result however the flight ended.
void Coin3dStageCore::beginBlend() {
    if (!_trajectory || !_ticket) {
        return;
    }
    _run.settle(_runId);
    _phase = CoinPhase::stabilizing;
    // From here _windupTime serves as the blend's clock.
    _windupTime = 0.0;
    const CoinFlipFrame& last = _trajectory->frames.back();
    _blendStart = last.position;
    _blendStartOrientation = last.orientation;
    // On the launcher the coin keeps its final height; elsewhere it goes to the floor's rest
    // height.
    _restHeight = last.position.y > coin::launcherRestHeight ? last.position.y : kFloorRestHeight;
    // The seed gives a repeatable heading in degrees: 725 % 360 is 5.
    const float yaw = glm::radians(static_cast<float>(_ticket->seed() % 360));
    // True is heads, with no turn; false is tails, half a turn about x. glm::quat takes w first.
    const glm::quat face = _ticket->value()
                               ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                               : glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(1, 0, 0));
    // The face turn applies first and the yaw then spins about the vertical, so the heading can't
    // change which side is up.
    _blendTarget = glm::normalize(glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * face);
}

void Coin3dStageCore::advanceBlend(double dt) {
    advanceHandExit(dt);
    _windupTime += dt;
    const double b = std::clamp(_windupTime / _timing.blend, 0.0, 1.0);
    const float e = static_cast<float>(effects::easeOutCubic(b));
    // Only the height moves; x and z stay where the flight ended, so the coin doesn't slide.
    const glm::vec3 position(_blendStart.x, _blendStart.y + (_restHeight - _blendStart.y) * e,
                             _blendStart.z);
    // The cubic ease-out does most of its work early: half-way through the time, e is 0.875. At
    // the end e is 1 and the coin lies exactly on the target before it is revealed.
    showPose(position, nlerp(_blendStartOrientation, _blendTarget, e));
    _room->coinRoot().scale = glm::vec3(1.0f);
    if (b >= 1.0) {
        finishFlip();
    }
}

// Ends the run and publishes its value. The order matters: phase, light and physics body are in
// place before the callback runs, so a listener already sees a coin that can be tossed.
void Coin3dStageCore::finishFlip() {
    _run.settled(_runId);
    if (!_ticket) {
        return;
    }
    const std::optional<bool> value = _run.reveal(_runId);
    if (!value) {
        return;
    }
    _phase = CoinPhase::revealed;
    _room->coinRoot().scale = glm::vec3(1.0f);
    // No body exists yet, so moveCamera doesn't treat the coin as moving and takes its revealed
    // view.
    moveCamera(true);
    auto& light = _room->coinLight();
    light.color = colorOf(*value ? _headsColor : _tailsColor);
    light.intensity = 1.6f;
    enterPlayground();
    if (_pending) {
        // Cleared before the call, so a flip started from inside the callback keeps its own
        // pending entry.
        auto done = std::move(_pending);
        _pending = nullptr;
        done(*value, {});
    }
    notify();
}

void Coin3dStageCore::enterPlayground() {
    if (!_plan) {
        return;
    }
    removePlayground();
    // Boxes from an earlier reveal stay in the world until this point; clearing them first keeps
    // them from piling up.
    removeLauncherBoxes();
    if (_restsOnLauncher) {
        _launcherBoxes = addCoinLauncherColliders(*_world);
    }
    auto& coinRoot = _room->coinRoot();
    auto body = buildCoinBody(coinRoot.quaternion(), coinRoot.position, _plan->strength);
    // The world owns the body. This pointer is a plain view of it, which removePlayground sets to
    // null along with the removal.
    _playgroundBody = &_world->addBody(std::move(body));
    // A coin left above the pad (the one-frame fallback ends at the release
    // pose) must not hover: it drops and settles before it sleeps.
    const float padRest = coin::launcherColliders[3].position.y +
                          coin::launcherColliders[3].halfExtents.y + coin::thickness / 2.0f;
    // padRest is the top of the pad's box plus half the coin's thickness, the centre height of a
    // coin lying there. If it were 1.00, a coin at 1.02 would count as supported and one at 1.05
    // would not.
    const bool supported = !_restsOnLauncher || coinRoot.position.y <= padRest + kSupportTolerance;
    if (supported) {
        // Asleep, the coin keeps the revealed pose until toss wakes it.
        _playgroundBody->sleep();
    } else {
        _playgroundBody->wakeUp();
    }
    _calmFrames = 0;
    // Drops time left over from the replay, so it isn't spent as physics steps.
    _driver.reset();
}

// Steps the live coin after a toss or a drop, copies its pose to the screen and puts it to sleep
// once it is still.
void Coin3dStageCore::advancePlayground(double dt) {
    if (!playgroundAwake()) {
        return;
    }
    physics::Body* body = _playgroundBody;
    _driver.advance(
        [this, body](double step) {
            _world->step(static_cast<float>(step));
            for (const auto& hit : _world->collisions()) {
                // Skips hits without the coin, soft hits and hits too close to the last one.
                // _elapsed stands still during these steps, so a positive gap lets at most one
                // through per frame.
                if (!hit.involves(*body) || std::abs(hit.impactSpeed) < kPlaygroundImpactSpeed ||
                    _elapsed - _lastImpactTime < kPlaygroundImpactGap) {
                    continue;
                }
                _lastImpactTime = _elapsed;
                if (_onImpact) {
                    _onImpact(coinAlignment());
                }
            }
        },
        dt);
    showPose(body->position(), body->orientation());
    // Slow movement for one frame isn't rest, since a tossed coin also slows near its peak. The
    // count restarts on any fast frame, and if the limit were 30 the 31st calm frame in a row
    // would put the coin to sleep.
    const bool calm = glm::length(body->linearVelocity()) < 0.48f &&
                      glm::length(body->angularVelocity()) < 0.72f;
    _calmFrames = calm ? _calmFrames + 1 : 0;
    if (_calmFrames > kCalmFramesToSleep) {
        _calmFrames = 0;
        body->sleep();
    }
}

void Coin3dStageCore::removePlayground() {
    if (_playgroundBody != nullptr) {
        _world->removeBody(*_playgroundBody);
        _playgroundBody = nullptr;
    }
}

void Coin3dStageCore::removeLauncherBoxes() {
    if (!_launcherBoxes.empty()) {
        removeCoinLauncherColliders(*_world, _launcherBoxes);
        _launcherBoxes.clear();
    }
}

// Undoes what a flight and a reveal did to the scene: parent, pose, hand, spring and light. It
// leaves _phase to the caller and may run before a room exists.
void Coin3dStageCore::returnCoinToHand() {
    removePlayground();
    _trajectory.reset();
    if (!_room) {
        return;
    }
    auto& coinRoot = _room->coinRoot();
    auto& socket = _room->coinSocket();
    // After a release the coin belongs to the scene and has to move back; if it still sits in the
    // socket, it stays there.
    if (coinRoot.parent() != &socket) {
        socket.add(coinRoot.removeFromParent());
    }
    // Relative to the socket, unlike the world positions that showPose writes.
    coinRoot.position = {0.0f, 0.08f, 0.0f};
    coinRoot.setQuaternion(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    coinRoot.scale = glm::vec3(1.0f);
    _handExit = 0.0;
    _restsOnLauncher = false;
    if (auto* spring = _room->springCoils()) {
        spring->visible = true;
        spring->scale = glm::vec3(1.0f);
    }
    setHand(CoinHandPose{});
    setThumb(0.0);
    auto& light = _room->coinLight();
    light.color = scene3d::Color(coin_room::kCoinLightColor);
    light.intensity = coin_room::kCoinLightIntensity;
    light.position = kCoinLightHome;
}

// Expects the coin to be a child of the scene, as it is from release onwards. The light rides
// along above and in front of it.
void Coin3dStageCore::showPose(glm::vec3 position, glm::quat orientation) {
    auto& coinRoot = _room->coinRoot();
    coinRoot.position = position;
    coinRoot.setQuaternion(orientation);
    _room->coinLight().position = position + glm::vec3(0.0f, 0.45f, 0.45f);
}

// The offset is measured from the model's rest angle, so 0 is the resting thumb.
void Coin3dStageCore::setThumb(double offset) {
    _room->thumbPivot().setRotationZ(_room->thumbRestAngle() + static_cast<float>(offset));
    _room->scene().updateMatrixWorld();
}

void Coin3dStageCore::setHand(const CoinHandPose& pose) {
    auto& hand = _room->hand();
    hand.position = _handOrigin + glm::vec3(static_cast<float>(pose.x), static_cast<float>(pose.y), 0.0f);
    hand.setRotationZ(static_cast<float>(pose.rotationZ));
    hand.visible = pose.visible;
    _room->scene().updateMatrixWorld();
}

// Derives the squash from the thumb's current angle, so it stays right whichever phase moved the
// thumb.
void Coin3dStageCore::squashSpring() {
    if (auto* spring = _room->springCoils()) {
        const double offset = _room->thumbPivot().rotation().z - _room->thumbRestAngle();
        spring->scale = {1.0f, static_cast<float>(coin_launcher::springScaleY(offset)), 1.0f};
    }
}

// Called in flight, during the blend and after the reveal; _handExit carries the progress across
// those phases until it reaches 1.
void Coin3dStageCore::advanceHandExit(double dt) {
    if (_restsOnLauncher || _handExit >= 1.0) {
        return;
    }
    _handExit = coin_launcher::advanceHandExit(_handExit, dt, _reducedMotion);
    setHand(coin_launcher::exitHand(_handExit));
}

// A slow sine about a base level: 1.21 to 1.49 once revealed, 0.64 to 0.80 while idle, with a
// period of about 3 in units of _elapsed.
void Coin3dStageCore::pulseCoinLight(bool revealed) {
    const double wave = std::sin(2.1 * _elapsed);
    _room->coinLight().intensity = static_cast<float>(revealed ? 1.35 + 0.14 * wave : 0.72 + 0.08 * wave);
}

// A moving coin is followed directly, without easing. Otherwise position and look point close a
// fraction of their distance per call: with a factor of 0.25, a gap of 4 shrinks to 3.
void Coin3dStageCore::moveCamera(bool immediate) {
    auto& camera = _room->camera();
    _room->scene().updateMatrixWorld();
    const glm::vec3 coin = _room->coinRoot().getWorldPosition();
    const bool revealed = _phase == CoinPhase::revealed;
    const bool tracking = _phase == CoinPhase::airborne || _phase == CoinPhase::stabilizing ||
                          (revealed && playgroundAwake());
    if (tracking) {
        camera.position = coin_camera::trackingPosition(coin, _aspect, revealed);
        // Keeping the look point on the coin lets the eased path take over from here without a
        // jerk.
        _lookTarget = coin;
        camera.lookAt(_lookTarget);
        camera.updateMatrixWorld(true);
        return;
    }
    glm::vec3 target;
    if (revealed) {
        target = coin_camera::orbitTarget(coin, _framing);
    } else if (_phase == CoinPhase::windup) {
        target = coin_camera::windupTarget(_framing, _plan ? _plan->cameraIntensity : 0.0,
                                           _reducedMotion, _elapsed);
    } else {
        target = coin_camera::idleTarget(_framing, _aimYaw);
    }
    const float factor = static_cast<float>(coin_camera::followFactor(
        immediate, _reducedMotion, revealed, glm::length(coin - _lookTarget)));
    camera.position += (target - camera.position) * factor;
    const glm::vec3 look = revealed ? coin : coin_camera::kLookStart;
    _lookTarget += (look - _lookTarget) * factor;
    camera.lookAt(_lookTarget);
    camera.updateMatrixWorld(true);
}

// Projects the coin's centre to the screen for the impact signal, with (0, 0) in the middle.
QPointF Coin3dStageCore::coinAlignment() const {
    if (!_room) {
        return {0.0, 0.0};
    }
    auto& camera = _room->camera();
    const glm::vec4 clip = camera.projectionMatrix() * camera.matrixWorldInverse() *
                           glm::vec4(_room->coinRoot().getWorldPosition(), 1.0f);
    // A w near zero would blow up the division below, so the centre is reported instead.
    if (std::abs(clip.w) < 1e-6f) {
        return {0.0, 0.0};
    }
    const double x = clip.x / clip.w;
    const double y = clip.y / clip.w;
    // Clip y points up and the reported y points down, hence the sign: clip (1, 2) with w 4 gives
    // (0.25, -0.5). A coin outside the view is pinned to the edge.
    return {std::clamp(x, -1.0, 1.0), std::clamp(-y, -1.0, 1.0)};
}

void Coin3dStageCore::notify() {
    if (_notify) {
        _notify();
    }
}

} // namespace velmora
