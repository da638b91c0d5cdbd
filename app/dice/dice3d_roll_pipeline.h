#pragma once

#include "app/dice/dice3d_phase.h"
#include "app/dice/dice3d_table.h"
#include "app/dice/dice_launch_plan.h"
#include "app/dice/dice_roll_outcome.h"
#include "app/dice/dice_roll_plan_input.h"
#include "app/dice/dice_roll_trajectory.h"
#include "app/dice/dice_spec.h"
#include "app/dice/dice_ticket_blend.h"
#include "app/tactile/fixed_step_driver.h"
#include "app/tactile/gesture_strength.h"
#include "app/tactile/outcome_ticket.h"
#include "app/tactile/tactile_run_controller.h"

#include <QFuture>
#include <QObject>
#include <QPointF>
#include <QPromise>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace velmora {

// Misuse of the 3D dice ("3D dice are still loading", ...).
class Dice3dStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The roll road of the 3D dice table, from an accepted ticket to its reveal:
// plans one natural throw on a worker (with a deadline; late results are
// dropped), replays it at the fixed step while turning the dice onto the
// ticket's faces, settles and reveals the ticket's value once. It also holds
// the pick-up (hold, hover, tumble) because a throw reads and ends it.
// Everything runs on the owning thread except the planning function.
class Dice3dRollPipeline : public QObject {
    Q_OBJECT

public:
    using Planner = std::function<DiceRollTrajectory(const DiceRollPlanInput&)>;
    struct Callbacks {
        std::function<void(const DiceImpactEvent&)> impact;
        std::function<void(bool)> rollingChanged;
        std::function<void(const DiceRollOutcome&)> result;
        // Phase changes, pick-up begin/release/cancel and reveals.
        std::function<void()> changed;
    };

    static constexpr int planningDeadlineMs = 3200;
    static constexpr QPointF hoverPoint{0.0, -0.16};

    explicit Dice3dRollPipeline(Dice3dTable& table, QObject* parent = nullptr);
    ~Dice3dRollPipeline() override;

    void setCallbacks(Callbacks callbacks) { _callbacks = std::move(callbacks); }
    // The planning run; planDiceRoll in live mode unless a test replaces it.
    void setPlanner(Planner planner) { _planner = std::move(planner); }
    void setPlanningDeadlineMs(int ms) { _deadlineMs = ms; }
    void setReducedMotion(bool on) { _stageReducedMotion = on; }
    // The flat substitute view: throws are not simulated, the ticket is
    // revealed after a short pause (60 ms in reduced motion, else 240 ms).
    void setFlatView(bool on) { _flatView = on; }
    bool flatView() const { return _flatView; }
    static constexpr int flatRevealMs = 240;
    static constexpr int flatRevealReducedMs = 60;
    bool reducedMotion() const { return _stageReducedMotion; }

    // The stage's part of a roll. Throws Dice3dStateError when the table is
    // not ready; a busy stage hands back the pending result.
    QFuture<DiceRollOutcome> roll(const DiceSpec& spec, const GestureStrength& gesture,
                                  bool reducedMotion, OutcomeTicket<DiceRollOutcome> ticket);
    // Puts another set on the table at rest; dropped while rolling or settling.
    void changeSpec(const DiceSpec& spec);
    // Dice at rest at their cluster spots with the last outcome's faces.
    void placeDiceAtRest();

    // The per-frame part of the tick: clock, replay or settle, pick-up.
    void tick(double dt);

    void beginPickup(QPointF point);
    void movePickup(QPointF point);
    void releasePickupForRoll();
    void cancelPickup();

    // The stage is going away: fails a pending result, stops every timer.
    void dispose();

    Dice3dPhase phase() const { return _phase; }
    bool isBusy() const { return velmora::isBusy(_phase); }
    const DiceSpec& currentSpec() const { return _spec; }
    const std::optional<DiceRollOutcome>& lastOutcome() const { return _lastOutcome; }
    const std::optional<DiceLaunchPlan>& launchPlan() const { return _plan; }
    const std::optional<DiceRollTrajectory>& trajectory() const { return _trajectory; }
    // Smallest then largest x, y, z over every recorded position.
    const std::optional<std::array<double, 6>>& trajectoryBox() const { return _box; }
    const DiceTicketBlend& blend() const { return _blend; }
    int frameCursor() const { return _frameCursor; }
    double shake() const { return _shake; }
    void setShake(double shake) { _shake = shake; }
    double settleTime() const { return _settleTime; }
    double stageClock() const { return _clock; }
    bool holding() const { return _hold; }
    bool lifted() const { return _lift; }
    QPointF pickupPoint() const { return _pickupPoint; }
    int runId() const { return _runId; }
    double playbackRate() const;

private:
    void setPhase(Dice3dPhase phase);
    void completePreparation(int runId, std::optional<DiceRollTrajectory> trajectory);
    bool runIsPreparing(int runId) const;
    void beginReplay(DiceRollTrajectory trajectory);
    void applyReplay(int a, int b, double t);
    void advanceReplay(double dt);
    void beginSettle();
    void advanceSettle(double dt);
    void finishReplayAtRest();
    void recoverEscapedDice();
    void finishWithoutTrajectory();
    void finishFallbackAt(const QList<int>& faces);
    void finishFlatRoll(bool reducedMotion);
    void reveal(int runId);
    void placeAtRest(const QList<int>& faces);
    void animatePickup(double dt);
    bool throwReducedMotion() const { return _stageReducedMotion; }
    void notify();

    Dice3dTable& _table;
    Callbacks _callbacks;
    Planner _planner;
    int _deadlineMs = planningDeadlineMs;
    bool _stageReducedMotion = false;
    bool _flatView = false;
    bool _disposed = false;

    Dice3dPhase _phase = Dice3dPhase::idle;
    TactileRunController<DiceRollOutcome> _gate;
    FixedStepDriver _driver;
    int _runId = 0;
    DiceSpec _spec = DiceSpec::d6();
    std::optional<DiceRollOutcome> _lastOutcome;
    std::optional<DiceLaunchPlan> _plan;
    std::optional<DiceRollTrajectory> _trajectory;
    std::optional<std::array<double, 6>> _box;
    DiceTicketBlend _blend;
    int _frameCursor = 0;
    int _lastScanned = -1;
    std::size_t _impactCursor = 0;
    double _replayTime = 0;
    double _settleTime = 0;
    double _shake = 0;
    double _clock = 0;
    std::shared_ptr<QPromise<DiceRollOutcome>> _pending;
    QTimer _safetyTimer;
    QTimer _flatTimer;

    bool _hold = false;
    bool _lift = false;
    QPointF _pickupPoint;
    QPointF _lastPickupPoint;
};

} // namespace velmora
