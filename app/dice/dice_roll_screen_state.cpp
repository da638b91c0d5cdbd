/*
 * Carries one throw from a pointer hold or the roll button to a judged, stored result. A hold
 * becomes a stroke for requestRoll(), which asks the session for leave before startRoll() hands
 * the throw to the controller. The outcome comes back through the stage's callbacks, not through
 * the controller's future, which is watched for failure only. The session holds mode, set, room
 * and result; a change to its look goes through applyLook() before changed() tells the views. Once
 * close() has run, stage callbacks and new throws do nothing.
 */
#include "app/dice/dice_roll_screen_state.h"

#include "app/dice/dice3d_stage.h"
#include "app/dice/dice_overlay_geometry.h"
#include "app/dice/dice_setup_screen_state.h"
#include "app/platform/detached_task.h"
#include "app/tactile/random_outcome_entropy.h"
#include "app/services/analytics_service.h"
#include "app/services/audio_service.h"
#include "app/services/cosmetic_service.h"
#include "app/services/history_service.h"
#include "app/ui/navigation/navigator.h"
#include "app/ui/navigation/page_route.h"
#include "engine/platform_settings.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QLoggingCategory>

namespace velmora {

namespace {
// Off unless asked for (QT_LOGGING_RULES="velmora.dice.debug=true"): the end-to-end test reads it.
Q_LOGGING_CATEGORY(lcDice, "velmora.dice", QtWarningMsg)

constexpr int kClockMs = 50;
// Pushed by pickSet(); the page at this address must accept the parameters listed there.
const QString kSetupScreen = QStringLiteral("qrc:/qt/qml/Velmora/App/dice/DiceSetupScreen.qml");
// Labels the detached calls made here, whose results nobody waits for.
const char* const kTag = "DiceRollScreen";

// Any name other than the two games, an empty one included, gives custom. mode() is the reverse
// mapping, so the strings in both must stay the same.
DiceGameMode modeNamed(const QString& name) {
    if (name == QStringLiteral("craps")) {
        return DiceGameMode::craps;
    }
    return name == QStringLiteral("ceeLo") ? DiceGameMode::ceeLo : DiceGameMode::custom;
}

} // namespace

DiceRollScreenState::DiceRollScreenState(QObject* parent)
    : DiceRollScreenState(std::make_unique<RandomOutcomeEntropy>(), parent) {}

// The session starts as a plain custom one, so every getter has an answer before configure() is
// called.
DiceRollScreenState::DiceRollScreenState(std::unique_ptr<OutcomeEntropy> entropy, QObject* parent)
    : QObject(parent), _controller(new Dice3dController(std::move(entropy), this)),
      _session(DiceGameMode::custom, std::nullopt, {}, DiceFinish::classicWhite) {
    _clock.setInterval(kClockMs);
    // Each tick adds a nominal 0.05 s to the flash gate, so twenty ticks count as one second
    // however late the timer fires. The timer only runs while a throw is open.
    connect(&_clock, &QTimer::timeout, this, [this] { _impacts.advance(kClockMs / 1000.0); });
    // The look carries the reduced motion flag, so the stage needs a fresh look as well as the
    // views a fresh read.
    connect(&engine::PlatformSettings::instance(), &engine::PlatformSettings::reducedMotionChanged, this, [this] {
        applyLook();
        Q_EMIT changed();
    });
    // The hold's views also follow the roll (the storm's intensity).
    connect(this, &DiceRollScreenState::changed, this, &DiceRollScreenState::holdChanged);
    // Runs detached: construction does not wait for it, and no later step here depends on its
    // result.
    detach(AudioService::instance().prepareDiceRoll(), kTag);
}

// Covers an owner that never called close(); after an earlier call this one does nothing.
DiceRollScreenState::~DiceRollScreenState() { close(); }

void DiceRollScreenState::configure(const QString& mode, const QVariantList& counts, const QString& roomId,
                                    const QString& finish) {
    // Left empty when no counts are given, which lets the session choose the set from the mode.
    std::optional<DiceSpec> spec;
    if (!counts.isEmpty()) {
        const auto selection = DiceSetupScreenState::selectionFromVariant(
            QVariantMap{{QStringLiteral("counts"), counts}});
        // A set without a single die is kept, and refused when thrown.
        spec = selection ? selection->spec : DiceSpec::multi(DieKind::d6, 0);
    }
    // The stage reports readiness only through its callback, and the new session below knows
    // nothing of it. Without carrying the flag over, a stage that was already ready would leave
    // the new session waiting.
    const bool ready = _session.isReady();
    // Replaces the whole session: an earlier result, a running game and the counters are gone
    // after this.
    _session = DiceRollSession(modeNamed(mode), spec, roomId, DiceSetupScreenState::finishNamed(finish));
    _session.setReady(ready);
    applyLook();
    Q_EMIT changed();
}

// Setting the same stage again is a no-op, so its callbacks are not installed twice. Null is
// allowed and only clears the pointer.
void DiceRollScreenState::setStage(Dice3dStage* stage) {
    if (stage == _stage) {
        return;
    }
    _stage = stage;
    if (_stage) {
        _stage->setController(_controller);
        // The callbacks live in the stage, which can outlast this object; the guarded pointer
        // turns a late call into nothing instead of a use after deletion.
        QPointer<DiceRollScreenState> self(this);
        _stage->setCallbacks({
            [self](const DiceImpactEvent& event) {
                if (self) {
                    self->stageImpact(event);
                }
            },
            [self](bool ready) {
                if (self) {
                    self->stageReadyChanged(ready);
                }
            },
            [self](bool rolling) {
                if (self) {
                    self->stageRollingChanged(rolling);
                }
            },
            [self](const DiceRollOutcome& outcome) {
                if (self) {
                    self->stageResult(outcome);
                }
            },
        });
        // Earlier applyLook() calls returned at once for want of a stage, so the current look and
        // set are pushed now.
        applyLook();
        // The stage may have become ready before the callbacks were installed, and then no
        // callback would tell. Asking once closes that gap; an unchanged value is ignored.
        stageReadyChanged(_stage->isStageReady());
    }
    Q_EMIT stageChanged();
}

// Rebuilds the complete look from session, theme and platform setting each time, so callers need
// not know which part changed. Without a stage it does nothing, and setStage() catches up later.
void DiceRollScreenState::applyLook() {
    if (!_stage) {
        return;
    }
    const DiceEnvironment& room = _session.environment();
    const CosmeticTheme& theme = CosmeticService::instance().activeTheme();
    Dice3dLook look;
    look.tableColor = room.baseColor;
    look.skyFogColor = room.deepColor;
    look.lightColorA = room.accentColor;
    look.lightColorB = theme.secondary;
    // Joins room, theme and finish, so the key differs as soon as one of the three does. A new
    // input to the colours above that is not covered by these ids would have to be added here.
    look.styleKey = room.id + QLatin1Char(':') + theme.id + QLatin1Char(':') + finishName(_session.finish());
    for (const auto& [kind, colour] : dieColors(_session.finish(), theme)) {
        look.dieColors.insert(kind, colour);
    }
    look.centerFraming = false;
    look.distanceScale = 0.86;
    look.targetHeight = 1.0;
    look.elevationDegrees = 27.0;
    look.antialias = true;
    look.reducedMotion = reducedMotion();
    _stage->setLook(look);
    // A set without dice is never sent to the stage, which keeps the set it had. The session still
    // refuses to throw the empty one.
    if (_session.spec().dieCount() > 0) {
        _stage->setSpec(_session.spec());
    }
}

QString DiceRollScreenState::mode() const {
    switch (_session.mode()) {
    case DiceGameMode::craps:
        return QStringLiteral("craps");
    case DiceGameMode::ceeLo:
        return QStringLiteral("ceeLo");
    case DiceGameMode::custom:
        break;
    }
    return QStringLiteral("custom");
}

QVariantList DiceRollScreenState::rooms() { return DiceSetupScreenState::rooms(); }

// Only a win or a loss has a fixed colour; a neutral signal takes the room's accent and so changes
// with the room.
QColor DiceRollScreenState::statusColor() const {
    switch (_session.statusSignal()) {
    case DiceSignal::win:
        return QColor::fromRgba(DiceRollSession::kWinColor);
    case DiceSignal::loss:
        return QColor::fromRgba(DiceRollSession::kLossColor);
    case DiceSignal::accent:
        break;
    }
    return accent();
}

QString DiceRollScreenState::shareEyebrow() const { return CosmeticService::instance().activeTheme().name; }

bool DiceRollScreenState::reducedMotion() const { return engine::PlatformSettings::instance().reducedMotion(); }

// Needs both a throw in flight and one of these two themes.
bool DiceRollScreenState::showVortex() const {
    const QString theme = CosmeticService::instance().activeTheme().id;
    return _session.isRolling() && (theme == QStringLiteral("neon") || theme == QStringLiteral("volt"));
}

// Flattens the computed guide into a map, because QML reads it by key. The keys are a contract
// with the QML side. The start point comes from the tracker itself, the other values from the
// guide.
QVariantMap DiceRollScreenState::tossGuide() const {
    const auto g = DiceTossTracker::guide(_toss.startPoint(), _toss.currentPoint(), _toss.energy());
    return {{QStringLiteral("ringOnly"), g.ringOnly},   {QStringLiteral("ringRadius"), g.ringRadius},
            {QStringLiteral("start"), _toss.startPoint()}, {QStringLiteral("lineEnd"), g.lineEnd},
            {QStringLiteral("lineWidth"), g.lineWidth}, {QStringLiteral("tip"), g.tip},
            {QStringLiteral("baseA"), g.baseA},         {QStringLiteral("baseB"), g.baseB}};
}

double DiceRollScreenState::stormIntensity() const {
    return DiceOverlayGeometry::stormIntensity(roomId(), reducedMotion(), _toss.holding(), _toss.energy(),
                                               _session.isRolling(), _session.lastStrength());
}

// A room with its own glyph colours wins. Otherwise the theme's three colours and white are used,
// so the list is never empty.
QList<QColor> DiceRollScreenState::glyphColors() const {
    QList<QColor> colours;
    for (const quint32 argb : DiceOverlayGeometry::roomGlyphColors(roomId())) {
        colours << QColor::fromRgba(argb);
    }
    if (colours.isEmpty()) {
        const CosmeticTheme& theme = CosmeticService::instance().activeTheme();
        colours = {QColor::fromRgba(theme.primary), QColor::fromRgba(theme.secondary),
                   QColor::fromRgba(theme.tertiary), QColor(Qt::white)};
    }
    return colours;
}

// Depends only on the set and the number of throws started, so it holds still between throws and
// moves by 31 with each one. Two d6 on the first throw give 12 * 17 + 2 * 23 + 31 = 281, and 312
// on the second.
int DiceRollScreenState::stormSeed() const {
    const DiceSpec& spec = _session.spec();
    return spec.maxTotal() * 17 + spec.dieCount() * 23 + _session.rollsStarted() * 31;
}

// Turns each pair into a map with "label" and "text", the form a QML delegate can read.
QVariantList DiceRollScreenState::ceeLoRules() {
    QVariantList rows;
    for (const auto& [label, text] : DiceRollSession::ceeLoRuleRows()) {
        rows << QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("text"), text}};
    }
    return rows;
}

QString DiceRollScreenState::ceeLoNote() { return DiceRollSession::ceeLoRulesNote(); }

// Time since the hold began, cut to whole microseconds: 2,500,999 ns becomes 2500. Without a
// running hold it is zero, so read it before the clock is invalidated.
std::chrono::microseconds DiceRollScreenState::holdTime() const {
    return std::chrono::microseconds(_holdClock.isValid() ? _holdClock.nsecsElapsed() / 1000 : 0);
}

void DiceRollScreenState::setArenaSize(double width, double height) { _toss.setArenaSize(QSizeF(width, height)); }

// Starts a hold, or breaks one off when the tracker says a further pointer cancels it. Nothing is
// picked up while closed, loading or rolling, nor by a secondary button.
void DiceRollScreenState::pointerDown(int pointerId, double x, double y, bool primary) {
    if (_closed || !_session.isReady() || _session.isRolling() || !primary) {
        return;
    }
    // Started before down() reads the time, so the first sample lies near zero. A further pointer
    // during a hold must not restart it, or the times of the samples would jump back.
    if (!_toss.holding()) {
        _holdClock.start();
    }
    const QPointF at(x, y);
    switch (_toss.down(pointerId, at, holdTime())) {
    case DiceTossTracker::Down::tracked:
        _controller->beginPickup(_toss.normalised(at));
        break;
    case DiceTossTracker::Down::cancelledHold:
        _controller->cancelPickup();
        _holdClock.invalidate();
        break;
    // No state changed for the views, so no signal is sent.
    case DiceTossTracker::Down::ignored:
        return;
    }
    Q_EMIT holdChanged();
}

void DiceRollScreenState::pointerMove(int pointerId, double x, double y) {
    const QPointF at(x, y);
    // False for a move the tracker does not use; the dice then stay where they are.
    if (_toss.move(pointerId, at, holdTime())) {
        _controller->movePickup(_toss.normalised(at));
        Q_EMIT holdChanged();
    }
}

// Ends the hold in a fixed order: take the stroke, stop the clock, release the pick-up, then
// throw. The stroke needs the hold time, so it comes before the invalidation.
void DiceRollScreenState::pointerUp(int pointerId, double x, double y) {
    if (!_toss.isTracking(pointerId)) {
        return;
    }
    const std::optional<GestureStrength> stroke = _toss.up(pointerId, QPointF(x, y), holdTime());
    _holdClock.invalidate();
    _controller->releasePickupForRoll();
    Q_EMIT holdChanged();
    // No stroke means the release was no throw; the hold has still ended and the views know it.
    if (stroke) {
        requestRoll(*stroke);
    }
}

// A cancelled pointer never throws, unlike a released one. Cancelling a pointer that is not the
// tracked one changes nothing.
void DiceRollScreenState::pointerCancel(int pointerId) {
    if (_toss.cancel(pointerId)) {
        _controller->cancelPickup();
        _holdClock.invalidate();
        Q_EMIT holdChanged();
    }
}

void DiceRollScreenState::cancelHold() {
    if (_toss.holding()) {
        _controller->cancelPickup();
        _toss.clear();
        _holdClock.invalidate();
        Q_EMIT holdChanged();
    }
}

// Uses the fixed button stroke and the same path as a toss, so the same refusals apply.
void DiceRollScreenState::rollFromButton() { requestRoll(DiceTossTracker::kButtonStroke); }

void DiceRollScreenState::requestRoll(const GestureStrength& stroke) {
    if (_closed) {
        return;
    }
    // Asked before the ready and rolling checks, so a set without dice gets its message even while
    // the stage loads.
    if (const auto refused = _session.refusal()) {
        Q_EMIT snackBarRequested(*refused);
        return;
    }
    // Not ready or already rolling: dropped without a message. On success the session is now
    // rolling and its throw counter has gone up, which startRoll() relies on.
    if (!_session.requestRoll(stroke)) {
        return;
    }
    startRoll(stroke);
}

void DiceRollScreenState::startRoll(const GestureStrength& stroke) {
    _impacts.beginRoll();
    _clock.start();
    // Holding a value marks a throw as open; close() reports it as abandoned if it still does.
    _rollStart.emplace();
    _rollStart->start();
    const QString type = _session.profile().decisionType;
    const int dice = _session.spec().dieCount();
    detach(AnalyticsService::instance().logDecisionStarted(type, dice), kTag);
    detach(AudioService::instance().playDiceRoll(), kTag);
    qCDebug(lcDice).noquote() << "roll started:" << _session.spec().label() << stroke.normalized;
    // Sent before the controller is called, so the views already show the throw in flight. A
    // refusal below sends it again to take that back.
    Q_EMIT changed();
    // Identifies this throw. If another has begun by the time its future finishes, the numbers
    // differ and the late failure is ignored.
    const int run = _session.rollsStarted();
    QFuture<DiceRollOutcome> future;
    try {
        // May throw at once; the session has already been put into rolling by then, so the catch
        // must undo it or no further throw would be accepted.
        future = _controller->roll(_session.spec(), stroke, reducedMotion());
    } catch (const std::exception& error) {
        qCDebug(lcDice).noquote() << "roll refused:" << error.what();
        _session.rollFailed();
        endClock();
        Q_EMIT changed();
        return;
    }
    auto* watcher = new QFutureWatcher<DiceRollOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, run] {
        watcher->deleteLater();
        // A future can finish without a value; calling result() on it would be invalid, so this is
        // tested first.
        bool failed = watcher->future().isCanceled() || watcher->future().resultCount() == 0;
        if (!failed) {
            // result() is called for its side effect alone: it rethrows an exception stored in the
            // future. The value is discarded.
            try {
                (void)watcher->future().result();
            } catch (const std::exception&) {
                failed = true;
            }
        }
        // A refused throw ends quietly; a result arrives through the stage.
        if (failed && !_closed && _session.isRolling() && _session.rollsStarted() == run) {
            _session.rollFailed();
            endClock();
            Q_EMIT changed();
        }
    });
    // Set after the connection, so a future that has already finished still reaches the handler.
    watcher->setFuture(future);
}

// Also forgets the start time, which ends the throw for close() as well.
void DiceRollScreenState::endClock() {
    _clock.stop();
    _rollStart.reset();
}

// Repeated reports of the same state are dropped, so setStage() may ask again freely.
void DiceRollScreenState::stageReadyChanged(bool ready) {
    if (_closed || ready == _session.isReady()) {
        return;
    }
    _session.setReady(ready);
    qCDebug(lcDice).noquote() << (ready ? "stage ready:" : "stage loading:") << title();
    Q_EMIT changed();
}

// The session is already rolling when the throw was started here, so the stage's own "rolling"
// report usually finds nothing to change.
void DiceRollScreenState::stageRollingChanged(bool rolling) {
    if (_closed || rolling == _session.isRolling()) {
        return;
    }
    _session.setRolling(rolling);
    if (!rolling) {
        // Stops the ticking but keeps the start time, because stageResult() still needs it for the
        // duration.
        _clock.stop();
    }
    Q_EMIT changed();
}

void DiceRollScreenState::stageResult(const DiceRollOutcome& outcome) {
    // An outcome that does not fit the current set is dropped whole, before the clock, the
    // counters or the history are touched.
    if (_closed || !_session.spec().isValidOutcome(outcome)) {
        return;
    }
    _clock.stop();
    // Zero when no throw was timed, as when a result is handed in without startRoll().
    const qint64 duration = _rollStart ? _rollStart->elapsed() : 0;
    _rollStart.reset();
    const QString type = _session.profile().decisionType;
    const int dice = _session.spec().dieCount();
    detach(AnalyticsService::instance().logDecisionCompleted(type, dice, duration), kTag);
    const DiceRollSession::Result result = _session.applyResult(outcome);
    // The session still records the celebration; reduced motion only keeps the counter, which
    // drives the effect, from rising.
    if (result.celebrate && !reducedMotion()) {
        ++_celebrations;
    }
    qCDebug(lcDice).noquote() << "result shown:" << heroText() << "|" << result.historyText << "|"
                              << (_session.isGame() ? statusTitle() : QStringLiteral("-"));
    Q_EMIT changed();
    detach(HistoryService::instance().addEntry(type, result.historyText), kTag);
}

void DiceRollScreenState::stageImpact(const DiceImpactEvent& event) {
    if (_closed) {
        return;
    }
    // The gate decides whether this impact may flash and where; an empty answer means no flash.
    if (const auto alignment = _impacts.offer(event, reducedMotion())) {
        _impactAlignment = *alignment;
        ++_impactCount;
        Q_EMIT impactChanged();
    }
}

// Refused in flight. An unknown id leaves the room as it was, and the look is merely sent again.
void DiceRollScreenState::chooseRoom(const QString& id) {
    if (_session.isRolling()) {
        return;
    }
    _session.chooseRoom(id);
    applyLook();
    Q_EMIT changed();
}

void DiceRollScreenState::changeSet() {
    if (_closed || _picking || _session.isGame() || _session.isRolling()) {
        return;
    }
    // Dice still held would stay picked up behind the new page.
    cancelHold();
    pickSet();
}

// Opens the set-up page on the current set, finish and room. A set without dice is passed as an
// empty list.
void DiceRollScreenState::pickSet() {
    const DiceSpec& spec = _session.spec();
    PageRoute* route = Navigator::instance().push(
        kSetupScreen, {{QStringLiteral("initialCounts"),
                        spec.dieCount() > 0 ? DiceSetupScreenState::countsToVariant(spec) : QVariantList{}},
                       {QStringLiteral("initialFinish"), finishName(_session.finish())},
                       {QStringLiteral("initialRoomId"), _session.environment().id},
                       {QStringLiteral("pickMode"), true}});
    if (!route) {
        return;
    }
    // Set only once a route exists. A failed push would otherwise block changeSet() for good,
    // since only the route's completion clears the flag.
    _picking = true;
    // The route's own signal, not an awaited result: the navigator deletes the
    // route as it completes, before a queued resumption would arrive.
    connect(route, &PageRoute::completed, this, [this](const QVariant& answer) {
        _picking = false;
        qCDebug(lcDice).noquote() << "set picked:" << answer.toMap().value(QStringLiteral("counts")).toStringList().join(u',');
        applySelection(answer);
    });
}

// An answer that holds no selection leaves set, room and finish untouched.
void DiceRollScreenState::applySelection(const QVariant& value) {
    const auto selection = DiceSetupScreenState::selectionFromVariant(value);
    if (!selection || _closed) {
        return;
    }
    _session.applySelection(*selection);
    applyLook();
    Q_EMIT changed();
}

void DiceRollScreenState::resetView() { _controller->resetView(); }

// Theme values are read afresh by the getters, so changed() is needed as well as the new look.
void DiceRollScreenState::refreshLook() {
    applyLook();
    Q_EMIT changed();
}

void DiceRollScreenState::close() {
    if (_closed) {
        return;
    }
    // Set before anything else, so a callback that arrives during the steps below is ignored.
    _closed = true;
    // The start time is present only while a throw has neither a result nor a failure, so a
    // finished one is not reported as abandoned.
    if (_rollStart) {
        detach(AnalyticsService::instance().logDecisionAbandoned(QStringLiteral("rolling"),
                                                                 _session.profile().decisionType,
                                                                 _session.spec().dieCount()),
               kTag);
    }
    endClock();
    if (_stage) {
        // The stage may outlive this state (and its controller) while the
        // page is torn down: it lets go of both now.
        _stage->setCallbacks({});
        _stage->setController(nullptr);
    }
    // Comes last, after the stage has been cut off from the controller.
    _controller->dispose();
}

} // namespace velmora
