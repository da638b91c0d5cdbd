#pragma once

#include "app/coin/coin_camera_rig.h"
#include "app/coin/coin_flip_plan_runner.h"
#include "app/coin/coin_flip_trajectory.h"
#include "app/coin/coin_launch_plan.h"
#include "app/coin/coin_launcher_animation.h"
#include "app/coin/coin_phase.h"
#include "app/coin/coin_stage_timing.h"
#include "app/tactile/fixed_step_driver.h"
#include "app/tactile/gesture_strength.h"
#include "app/tactile/outcome_ticket.h"
#include "app/tactile/seeded_random.h"
#include "app/tactile/tactile_run_controller.h"

#include <QPointF>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class CoinRoomScene;
namespace physics {
class Body;
class World;
} // namespace physics

// Everything the coin stage decides, without the view: the phases of one
// flip, the planning run, the replay at the fixed step, the final blend onto
// the ticket's face, the reveal, the playground after it, the launcher's
// animation and the camera. The view hands it the room once loaded and calls
// advance() every frame.
class Coin3dStageCore {
public:
    // The value at the reveal, or the failure's fixed text.
    using FlipDone = std::function<void(std::optional<bool> value, std::string error)>;
    using ImpactHandler = std::function<void(QPointF alignment)>;
    using Listener = std::function<void()>;

    static constexpr double kImpactSpeed = 1.15;
    static constexpr double kPlaygroundImpactSpeed = 0.9;
    static constexpr double kPlaygroundImpactGap = 0.18;
    static constexpr int kCalmFramesToSleep = 13;
    static constexpr float kFloorRestHeight = 0.088f;

    explicit Coin3dStageCore(std::unique_ptr<CoinFlipPlanRunner> runner);
    ~Coin3dStageCore();
    Coin3dStageCore(const Coin3dStageCore&) = delete;
    Coin3dStageCore& operator=(const Coin3dStageCore&) = delete;

    void setImpactHandler(ImpactHandler handler) { _onImpact = std::move(handler); }
    // Called on a change the controller's listeners hear about.
    void setListener(Listener listener) { _notify = std::move(listener); }
    void setReducedMotion(bool on);
    void setColors(unsigned headsArgb, unsigned tailsArgb);
    void setSurfaceSize(double width, double height);

    // Takes the loaded room; the stage is ready from now on.
    void attachRoom(std::unique_ptr<CoinRoomScene> room);
    bool isReady() const { return _room != nullptr && !_disposed; }
    CoinRoomScene* room() const { return _room.get(); }

    // Throws StateError "3D coin is not ready" / "3D coin is already flipping".
    void flip(const GestureStrength& strength, const OutcomeTicket<bool>& ticket, double bend,
              FlipDone done);
    void toss(const GestureStrength& strength);
    void holdAim(double aim);
    void holdBend(double bend);
    void reset();
    bool canToss() const;
    void advance(double dt);
    // Fails an awaited flip with "3D coin disposed during flip" and stops everything.
    void dispose();

    CoinPhase phase() const { return _phase; }
    int runId() const { return _runId; }
    bool released() const { return _released; }
    bool restsOnLauncher() const { return _restsOnLauncher; }
    bool hasTrajectory() const { return _trajectory.has_value(); }
    const std::optional<CoinFlipTrajectory>& trajectory() const { return _trajectory; }
    const std::optional<CoinLaunchPlan>& plan() const { return _plan; }
    int replayIndex() const { return _replayIndex; }
    double windupTime() const { return _windupTime; }
    double heldBend() const { return _heldBend; }
    double aimYaw() const { return _aimYaw; }
    bool playgroundAwake() const;
    const CoinFraming& framing() const { return _framing; }
    double aspect() const { return _aspect; }
    glm::vec3 lookTarget() const { return _lookTarget; }
    TactileRunController<bool>& runController() { return _run; }
    // The coin's screen alignment, for impact bursts.
    QPointF coinAlignment() const;
    physics::Body* playgroundBody() const { return _playgroundBody; }

private:
    void returnCoinToHand();
    void startPlanning();
    void acceptTrajectory(int runId, CoinFlipTrajectory trajectory);
    void advanceWindup(double dt);
    void release();
    void advanceAirborne(double dt);
    void beginBlend();
    void advanceBlend(double dt);
    void finishFlip();
    void enterPlayground();
    void advancePlayground(double dt);
    void removePlayground();
    void removeLauncherBoxes();
    void showPose(glm::vec3 position, glm::quat orientation);
    void setThumb(double offset);
    void setHand(const CoinHandPose& pose);
    void squashSpring();
    void advanceHandExit(double dt);
    void pulseCoinLight(bool revealed);
    void moveCamera(bool immediate);
    void notify();

    std::unique_ptr<CoinFlipPlanRunner> _runner;
    std::unique_ptr<CoinRoomScene> _room;
    std::unique_ptr<physics::World> _world;
    FixedStepDriver _driver;
    TactileRunController<bool> _run;
    // Unseeded on purpose: tosses after the result need no replay.
    SeededRandom _tossRandom;
    // Deferred deliveries hold a weak reference, so they drop out once the stage is gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);

    ImpactHandler _onImpact;
    Listener _notify;
    bool _reducedMotion = false;
    CoinStageTiming _timing;
    unsigned _headsColor = 0xFFFFC857;
    unsigned _tailsColor = 0xFF9E7BFF;
    double _aspect = 1.0;
    CoinFraming _framing;
    bool _disposed = false;

    CoinPhase _phase = CoinPhase::idle;
    std::optional<OutcomeTicket<bool>> _ticket;
    int _runId = 0;
    std::optional<CoinLaunchPlan> _plan;
    std::optional<CoinFlipTrajectory> _trajectory;
    int _replayIndex = 0;
    int _lastReplayIndex = -1;
    std::optional<int> _pendingImpactFrame;
    bool _released = false;
    bool _restsOnLauncher = false;

    double _elapsed = 0.0;
    double _windupTime = 0.0;
    double _strikeTime = -1.0;
    double _airborneTime = 0.0;
    double _lastImpactTime = -10.0;
    double _handExit = 0.0;
    double _bendTarget = 0.0;
    double _heldBend = 0.0;
    double _aimYaw = 0.0;
    float _restHeight = kFloorRestHeight;
    glm::vec3 _blendStart{0.0f};
    glm::quat _blendStartOrientation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _blendTarget{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _lookTarget = coin_camera::kLookStart;
    glm::vec3 _handOrigin{0.0f};

    physics::Body* _playgroundBody = nullptr;
    std::vector<physics::Body*> _launcherBoxes;
    int _calmFrames = 0;
    FlipDone _pending;
};

} // namespace velmora
