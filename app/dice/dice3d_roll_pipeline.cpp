/*
 * Carries a throw from its ticket to the revealed result. A roll opens a run at the gate and has a
 * trajectory planned on a worker thread; ticks then replay it, wait out a short settling and
 * reveal the ticket's value, which fulfils the promise. Without a usable trajectory the dice are
 * placed at rest on the ticket's faces, and a flat view only waits for a timer. Each of these ways
 * takes the gate through launch, settle, settled and reveal in that order. The run id lets answers
 * from an earlier run be told apart and dropped.
 */
#include "app/dice/dice3d_roll_pipeline.h"

#include "app/dice/dice_physics_planner.h"
#include "app/dice/dice_set_layout.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

// Furthest a die may lie from the centre along x or z before recoverEscapedDice places the whole
// set again.
constexpr double escapeXZ = 18.5;

QList<int> facesOf(const std::optional<OutcomeTicket<DiceRollOutcome>>& ticket) {
    return ticket ? ticket->value().faces() : QList<int>{};
}

// The face to show for die i: `faces[i]` when the die has such a face, else 1.
int restFace(const DiceSpec& spec, const QList<int>& faces, int i) {
    const int face = faces.value(i, 1);
    const DieKind kind = spec.dice().value(i, DieKind::d6);
    return face >= 1 && face <= sides(kind) ? face : 1;
}

void logLine(const char* what, const QString& error) {
    std::fprintf(stderr, "[Dice3d] %s failed: %s\n", what, qPrintable(error));
}

} // namespace

QString toString(Dice3dPhase phase) {
    // Indexed by the enum's value, so the names must keep the order of Dice3dPhase.
    static const char* names[] = {"idle", "presim", "rolling", "settling", "revealed"};
    return QStringLiteral("_DicePhase.") + QLatin1String(names[int(phase)]);
}

Dice3dRollPipeline::Dice3dRollPipeline(Dice3dTable& table, QObject* parent)
    : QObject(parent), _table(table) {
    _planner = [](const DiceRollPlanInput& input) { return planDiceRoll(input, false); };
    _safetyTimer.setSingleShot(true);
    // Ends a replay that ticks have not brought to its last frame in time. The phase test drops a
    // timeout that comes after settling has begun.
    connect(&_safetyTimer, &QTimer::timeout, this, [this] {
        if (!_disposed && _phase == Dice3dPhase::rolling) {
            finishReplayAtRest();
        }
    });
    _flatTimer.setSingleShot(true);
    // A coarse timer may fire 5 % early; the pause is a stated length.
    _flatTimer.setTimerType(Qt::PreciseTimer);
    connect(&_flatTimer, &QTimer::timeout, this, [this] {
        if (_disposed || _phase != Dice3dPhase::presim) {
            return;
        }
        _lift = false;
        _gate.settle(_runId);
        _gate.settled(_runId);
        reveal(_runId);
    });
}

Dice3dRollPipeline::~Dice3dRollPipeline() { dispose(); }

double Dice3dRollPipeline::playbackRate() const {
    if (_stageReducedMotion) {
        return 1.0;
    }
    // A stronger throw plays more slowly: strength 0 gives 0.82, 0.5 gives 0.76 and 1 gives 0.70.
    // Without a plan the strength counts as 0.
    return 0.82 - 0.12 * (_plan ? _plan->strength : 0.0);
}

void Dice3dRollPipeline::notify() {
    if (!_disposed && _callbacks.changed) {
        _callbacks.changed();
    }
}

void Dice3dRollPipeline::setPhase(Dice3dPhase phase) {
    const bool wasBusy = velmora::isBusy(_phase);
    _phase = phase;
    // Reports only the change between busy and not busy: revealed to presim sends true, presim to
    // rolling sends nothing, settling to revealed sends false. The new phase is stored first, so a
    // callback already sees it.
    if (wasBusy != velmora::isBusy(phase) && _callbacks.rollingChanged) {
        _callbacks.rollingChanged(velmora::isBusy(phase));
    }
    notify();
}

QFuture<DiceRollOutcome> Dice3dRollPipeline::roll(const DiceSpec& spec,
                                                  const GestureStrength& gesture,
                                                  bool reducedMotion,
                                                  OutcomeTicket<DiceRollOutcome> ticket) {
    if (_disposed || !_table.isReady()) {
        throw Dice3dStateError("3D dice are still loading");
    }
    // A second roll during a throw shares the running future, and its own ticket goes unused.
    if (isBusy() && _pending) {
        return _pending->future();
    }
    const bool throwReduced = reducedMotion || _stageReducedMotion;
    // Seed and value are copied out before the ticket is moved into the gate.
    const int seed = ticket.seed();
    const DiceRollOutcome ticketOutcome = ticket.value();
    _runId = _gate.begin(std::move(ticket));
    // Read before _hold is cleared below: dice still held are launched from the pick-up point,
    // others from the centre.
    const QPointF offset = _hold ? _pickupPoint : QPointF(0, 0);
    _plan = DiceLaunchPlan::fromGesture(gesture, offset, seed, _table.tableView());
    _trajectory.reset();
    _box.reset();
    _blend = {};
    _frameCursor = 0;
    _lastScanned = -1;
    _impactCursor = 0;
    _replayTime = 0;
    _shake = 0;
    if (_hold) {
        _hold = false;
        _lift = true;
        notify();
    } else {
        _lift = true;
        _pickupPoint = _lastPickupPoint = hoverPoint;
    }
    _driver.reset();
    _pending = std::make_shared<QPromise<DiceRollOutcome>>();
    _pending->start();
    const QFuture<DiceRollOutcome> result = _pending->future();
    setPhase(Dice3dPhase::presim);
    // A set that differs from the current one is accepted in presim and clears _lift, so its dice
    // wait at rest while the planner works; with the same set they go on hovering.
    changeSpec(spec);
    if (_flatView) {
        finishFlatRoll(throwReduced);
        return result;
    }

    // The worker gets a copy of plain data; its late answer meets a newer run
    // id (or a dead pipeline) and is dropped.
    const DiceRollPlanInput input{*_plan, seed, throwReduced, spec, ticketOutcome};
    const int runId = _runId;
    // The planner's answer and the deadline race, and this shared flag lets only the first one
    // complete the preparation. Both slots run in this object's thread, so a plain bool is enough.
    // A timeout does not stop the worker; its answer is merely ignored.
    auto answered = std::make_shared<bool>(false);
    auto* watcher = new QFutureWatcher<DiceRollTrajectory>(this);
    auto* deadline = new QTimer(this);
    deadline->setSingleShot(true);
    connect(watcher, &QFutureWatcherBase::finished, this, [=, this] {
        watcher->deleteLater();
        if (*answered) {
            return;
        }
        *answered = true;
        deadline->stop();
        deadline->deleteLater();
        std::optional<DiceRollTrajectory> trajectory;
        // Taking the result rethrows what the planner threw. The trajectory then stays empty and
        // the throw ends at rest with the same outcome.
        try {
            trajectory = watcher->future().result();
        } catch (const std::exception& error) {
            logLine("trajectory worker", QString::fromUtf8(error.what()));
        }
        completePreparation(runId, std::move(trajectory));
    });
    connect(deadline, &QTimer::timeout, this, [=, this] {
        deadline->deleteLater();
        if (*answered) {
            return;
        }
        *answered = true;
        logLine("trajectory worker", QStringLiteral("no answer within %1 ms").arg(_deadlineMs));
        completePreparation(runId, std::nullopt);
    });
    // The worker gets its own copy of the planner and so touches no member of this object. The
    // future is set after the connections, so that a quick finish is not missed.
    const Planner planner = _planner;
    watcher->setFuture(QtConcurrent::run([planner, input] { return planner(input); }));
    deadline->start(_deadlineMs);
    return result;
}

bool Dice3dRollPipeline::runIsPreparing(int runId) const {
    return !_disposed && runId == _runId && runId == _gate.runId() &&
           _phase == Dice3dPhase::presim;
}

void Dice3dRollPipeline::completePreparation(int runId,
                                             std::optional<DiceRollTrajectory> trajectory) {
    if (!runIsPreparing(runId)) {
        return;
    }
    const DiceSpec& spec = _spec;
    // The set can change while the planner runs, because changeSpec accepts presim. Ticket and
    // trajectory must both match the die count now on the table, or die indices would run past
    // their lists. A ticket for two dice with a set of three goes to the rest placement, where the
    // third die shows face 1.
    const bool setMatches = _gate.ticket() &&
                            _gate.ticket()->value().faces().size() == spec.dieCount() &&
                            trajectory &&
                            int(trajectory->framesPerDie().size()) == spec.dieCount();
    if (!trajectory || trajectory->stepCount() == 0 || !setMatches) {
        finishWithoutTrajectory();
        return;
    }
    if (!_table.showsMeshesOf(spec) && !_table.prepareMeshes(spec)) {
        logLine("mesh preparation", QStringLiteral("the table cannot show ") + spec.label());
    }
    // Preparing meshes calls into the table, so the run is checked again before its replay starts.
    if (!runIsPreparing(runId)) {
        return;
    }
    if (_table.showsMeshesOf(spec)) {
        beginReplay(std::move(*trajectory));
    } else {
        finishWithoutTrajectory();
    }
}

void Dice3dRollPipeline::beginReplay(DiceRollTrajectory trajectory) {
    _lift = false;
    // Holds the lowest x, y, z and then the highest. It starts inside out so that the first frame
    // sets both ends: x values of -2 and 3 give box[0] = -2 and box[3] = 3.
    std::array<double, 6> box{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    for (const auto& frames : trajectory.framesPerDie()) {
        for (const DiceBodyFrame& f : frames) {
            for (int axis = 0; axis < 3; ++axis) {
                box[std::size_t(axis)] = std::min(box[std::size_t(axis)], double(f.position[axis]));
                box[std::size_t(axis + 3)] =
                    std::max(box[std::size_t(axis + 3)], double(f.position[axis]));
            }
        }
    }
    _box = box;
    _trajectory = std::move(trajectory);
    _blend = configureTicketBlend(*_trajectory, _spec, facesOf(_gate.ticket()),
                                  _gate.ticket()->seed());
    _frameCursor = 0;
    _lastScanned = -1;
    _impactCursor = 0;
    _replayTime = 0;
    applyReplay(0, 0, 0.0);
    setPhase(Dice3dPhase::rolling);
    _gate.launch(_runId);
    // Reduced motion skips four frames a step at rate 1, hence 4. The quarter second lets ticks
    // finish first: 180 steps at strength 0.5 take 180 / 60 / 0.76 = 3.95 s, so the timer is set
    // to 4197 ms. The cap makes 5750 ms the longest wait.
    const double r = _stageReducedMotion ? 4.0 : playbackRate();
    const double seconds = std::min(_trajectory->stepCount() / 60.0 / r, 5.5) + 0.25;
    _safetyTimer.start(int(std::lround(seconds * 1000.0)));
}

void Dice3dRollPipeline::applyReplay(int a, int b, double t) {
    const int dice = std::min(_table.dieMeshCount(), int(_trajectory->framesPerDie().size()));
    for (int i = 0; i < dice; ++i) {
        _table.setDiePose(i, blendedDiePose(*_trajectory, _blend, i, a, b, t));
    }
}

void Dice3dRollPipeline::advanceReplay(double dt) {
    if (!_trajectory) {
        return;
    }
    const int L = _trajectory->stepCount() - 1;
    _replayTime += dt;
    const int k = _stageReducedMotion ? 4 : 1;
    _driver.advance([&](double) { _frameCursor = std::min(L, _frameCursor + k); },
                    dt * playbackRate());
    // Measured in tick time, not slowed by the playback rate, so a long trajectory jumps to its
    // last frame after 0.5 s or 5.5 s.
    if ((_stageReducedMotion && _replayTime > 0.5) ||
        (!_stageReducedMotion && _replayTime >= 5.5)) {
        _frameCursor = L;
    }
    if (_frameCursor != _lastScanned) {
        _lastScanned = _frameCursor;
        const auto& impacts = _trajectory->impacts();
        // Catches up on impacts a tick has skipped: going from frame 10 to 14 reports those at 11
        // and 13, each once. This relies on impacts being sorted by frame, as the loop stops at
        // the first later one. An impact of speed 30 with a cameraShake of 0.5 adds 0.25 to the
        // shake.
        while (_impactCursor < impacts.size() && impacts[_impactCursor].frame <= _frameCursor) {
            const DiceImpactEvent& impact = impacts[_impactCursor++];
            _shake = std::min(1.0, _shake + impact.speed / 60.0 * (_plan ? _plan->cameraShake : 0));
            if (_callbacks.impact) {
                _callbacks.impact(impact);
            }
        }
    }
    const int next = std::min(L, _frameCursor + k);
    // On the last frame there is nothing to blend towards, so the fraction is 0 and the dice stand
    // exactly on it.
    applyReplay(_frameCursor, next, next == _frameCursor ? 0.0 : _driver.interpolationAlpha());
    if (_frameCursor >= L) {
        beginSettle();
    }
}

void Dice3dRollPipeline::finishReplayAtRest() {
    // The rolling phase is entered only through beginReplay, which has set the trajectory. Impacts
    // not yet reported are passed over by this jump.
    const int L = _trajectory->stepCount() - 1;
    _frameCursor = _lastScanned = L;
    applyReplay(L, L, 0.0);
    beginSettle();
}

void Dice3dRollPipeline::beginSettle() {
    if (!_trajectory || !_gate.ticket()) {
        return;
    }
    _safetyTimer.stop();
    _settleTime = 0;
    recoverEscapedDice();
    setPhase(Dice3dPhase::settling);
    _gate.settle(_runId);
}

void Dice3dRollPipeline::recoverEscapedDice() {
    // One die out of bounds, or a mesh count that differs from the set, places all dice again on
    // the ticket's faces. The finite tests are needed because comparisons with NaN are false and
    // would let such a position pass.
    const double limit = diceHighestRestHeight(_spec) + 1.5;
    bool escaped = _table.dieMeshCount() != _spec.dieCount();
    for (int i = 0; i < _table.dieMeshCount() && !escaped; ++i) {
        const glm::vec3 p = _table.diePose(i).position;
        escaped = !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
                  std::abs(p.x) > escapeXZ || std::abs(p.z) > escapeXZ || p.y < -0.5 ||
                  p.y > limit;
    }
    if (escaped) {
        placeAtRest(facesOf(_gate.ticket()));
    }
}

void Dice3dRollPipeline::advanceSettle(double dt) {
    _settleTime += dt;
    if (_settleTime >= (_stageReducedMotion ? 0.08 : 0.18)) {
        _gate.settled(_runId);
        reveal(_runId);
    }
}

void Dice3dRollPipeline::reveal(int runId) {
    // An empty answer means the gate does not release this run, and nothing is delivered.
    const std::optional<DiceRollOutcome> value = _gate.reveal(runId);
    if (!value) {
        return;
    }
    // Stored before the phase changes, so that a set change made from a callback already places
    // dice by the new faces.
    _lastOutcome = *value;
    setPhase(Dice3dPhase::revealed);
    _table.frameCameraNow();
    if (_pending) {
        _pending->addResult(*value);
        _pending->finish();
        _pending.reset();
    }
    if (_callbacks.result) {
        _callbacks.result(*value);
    }
    notify();
}

void Dice3dRollPipeline::finishWithoutTrajectory() {
    _lift = false;
    _safetyTimer.stop();
    if (!_table.showsMeshesOf(_spec)) {
        _table.prepareMeshes(_spec);
    }
    // The faces come from the same ticket a replay would have ended on, so the result does not
    // depend on the planner. The phase goes from presim straight to revealed.
    placeAtRest(facesOf(_gate.ticket()));
    _gate.launch(_runId);
    _gate.settle(_runId);
    _gate.settled(_runId);
    reveal(_runId);
}

void Dice3dRollPipeline::finishFlatRoll(bool reducedMotion) {
    // The phase stays presim during the pause, which is what the flat timer's slot tests for.
    _gate.launch(_runId);
    _flatTimer.start(reducedMotion ? flatRevealReducedMs : flatRevealMs);
}

void Dice3dRollPipeline::placeAtRest(const QList<int>& faces) {
    // The index reaches into both the meshes and the set's dice, and the table may show a
    // different number of dice after a failed preparation.
    for (int i = 0; i < std::min(_table.dieMeshCount(), _spec.dieCount()); ++i) {
        const int face = restFace(_spec, faces, i);
        const glm::dvec3 spot = diceClusterOffset(_spec, i);
        DiceBodyFrame pose;
        pose.position = glm::vec3(float(spot.x), float(diceRestHeight(_spec, i, face)),
                                  float(spot.z));
        pose.orientation = orientationForFace(_spec.dice()[i], face, 0.7 * i);
        _table.setDiePose(i, pose);
    }
}

void Dice3dRollPipeline::placeDiceAtRest() {
    placeAtRest(_lastOutcome ? _lastOutcome->faces() : QList<int>{});
}

void Dice3dRollPipeline::changeSpec(const DiceSpec& spec) {
    if (spec == _spec) {
        return;
    }
    // The replay and the settling index their dice by the current set, so a change is dropped
    // here, not kept for later.
    if (_phase == Dice3dPhase::rolling || _phase == Dice3dPhase::settling) {
        return;
    }
    _hold = false;
    _lift = false;
    _spec = spec;
    if (_table.isReady() && _table.prepareMeshes(_spec)) {
        placeDiceAtRest();
        _table.frameCameraNow();
    }
    notify();
}

void Dice3dRollPipeline::tick(double dt) {
    if (_disposed) {
        return;
    }
    _clock += dt;
    // One tick advances either the replay or the settling; a replay that ends here starts counting
    // its settle time on the next tick. The hover below also runs in presim, which keeps the dice
    // moving while the planner works.
    if (_phase == Dice3dPhase::rolling) {
        advanceReplay(dt);
    } else if (_phase == Dice3dPhase::settling) {
        advanceSettle(dt);
    }
    if (_hold || _lift) {
        animatePickup(dt);
    }
}

namespace {
QPointF clampPoint(QPointF p) {
    return {std::clamp(p.x(), -1.0, 1.0), std::clamp(p.y(), -1.0, 1.0)};
}
} // namespace

void Dice3dRollPipeline::beginPickup(QPointF point) {
    if (!_table.isReady() || isBusy()) {
        return;
    }
    _hold = true;
    _lift = false;
    _pickupPoint = _lastPickupPoint = clampPoint(point);
    notify();
}

void Dice3dRollPipeline::movePickup(QPointF point) {
    if (!_hold || isBusy()) {
        return;
    }
    const QPointF p = clampPoint(point);
    // Only the turn happens here, while animatePickup moves the dice after the point. A move of
    // 0.1 to the right turns each die by 0.125 about y and 0.155 about z, in radians. Dragging on
    // beyond the edge adds no turn, as the point is clamped first.
    const QPointF d = p - _lastPickupPoint;
    _pickupPoint = _lastPickupPoint = p;
    for (int i = 0; i < _table.dieMeshCount(); ++i) {
        DiceBodyFrame pose = _table.diePose(i);
        // Turns about the die's own axes, in the order x, y, z.
        pose.orientation = pose.orientation *
                           glm::angleAxis(float(-1.8 * d.y()), glm::vec3(1, 0, 0)) *
                           glm::angleAxis(float(1.25 * d.x()), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(float(1.55 * d.x()), glm::vec3(0, 0, 1));
        _table.setDiePose(i, pose);
    }
}

void Dice3dRollPipeline::releasePickupForRoll() {
    if (!_hold) {
        return;
    }
    _hold = false;
    _lift = true;
    notify();
}

void Dice3dRollPipeline::cancelPickup() {
    // _lift counts too, because released dice go on hovering until a replay or a placement at rest
    // ends it.
    if (!_hold && !_lift) {
        return;
    }
    _hold = false;
    _lift = false;
    placeDiceAtRest();
    notify();
}

void Dice3dRollPipeline::animatePickup(double dt) {
    // Covers a share of the remaining way that depends on elapsed time, so two short ticks move a
    // die as far as one long one. At dt = 1/60 it is about 26 % while held and 14 % while lifted.
    const double k = 1.0 - std::exp(-dt * (_hold ? 18.0 : 9.0));
    // Negative y is the upper half of the view: the lift is 1.55 from the centre down and grows to
    // 3.75 at the top edge.
    const double lift = 1.55 + 2.2 * std::max(0.0, -_pickupPoint.y());
    const QList<int> faces = _lastOutcome ? _lastOutcome->faces() : QList<int>{};
    for (int i = 0; i < std::min(_table.dieMeshCount(), _spec.dieCount()); ++i) {
        DiceBodyFrame pose = _table.diePose(i);
        const glm::dvec3 spot = diceClusterOffset(_spec, i);
        const glm::vec3 goal(float(spot.x + 3.8 * _pickupPoint.x()),
                             float(diceRestHeight(_spec, i, restFace(_spec, faces, i)) + lift),
                             float(spot.z + 1.35 * _pickupPoint.y()));
        pose.position += (goal - pose.position) * float(k);
        if (_lift) {
            // Dice with an odd index turn the other way, so neighbours do not spin in step.
            const float sign = i % 2 == 1 ? -1.0f : 1.0f;
            pose.orientation = pose.orientation *
                               glm::angleAxis(sign * float(1.8 * dt), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(sign * float(1.35 * dt), glm::vec3(0, 0, 1));
        }
        _table.setDiePose(i, pose);
    }
}

void Dice3dRollPipeline::dispose() {
    if (_disposed) {
        return;
    }
    // Set first, so that nothing below sends a notification and a late planner answer is turned
    // away. The destructor calls this again, which the early return allows.
    _disposed = true;
    _safetyTimer.stop();
    _flatTimer.stop();
    _gate.cancel();
    if (_pending) {
        // Whoever waits on the future gets an error instead of a promise that never delivers a
        // result.
        _pending->setException(
            std::make_exception_ptr(Dice3dStateError("3D dice disposed during roll")));
        _pending->finish();
        _pending.reset();
    }
}

} // namespace velmora
