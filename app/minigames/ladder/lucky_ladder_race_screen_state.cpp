/*
 * Connects the race in `_play` with the page, the dice table and the app's services. Pointer input
 * and table callbacks go into the race, which calls back through the host methods for rolls,
 * waits, sounds and logging. The page reads the results through getters that mostly turn race
 * state into labels and maps. attachStage joins a table to the dice controller, and close() undoes
 * this in a fixed order, after which no table can be attached again.
 */
#include "app/minigames/ladder/lucky_ladder_race_screen_state.h"

#include "app/dice/dice3d_stage.h"
#include "app/minigames/ladder/ladder_dice_look.h"
#include "app/minigames/ladder/ladder_race_labels.h"
#include "app/minigames/ladder/ladder_race_layout.h"
#include "app/minigames/ladder/ladder_race_texts.h"
#include "app/minigames/ladder/ladder_race_tile.h"
#include "app/platform/detached_task.h"
#include "app/services/analytics_service.h"
#include "app/services/audio_service.h"
#include "app/services/cosmetic_service.h"
#include "app/services/history_service.h"
#include "engine/platform_settings.h"

#include <QCoroFuture>
#include <QDebug>

namespace velmora {

namespace {
constexpr const char* kTag = "LuckyLadder";

// The board cells and the rules sheet both start from this map, so an effect has the same icon,
// colour and glow in both. The keys are what QML reads, so renaming one means changing the page
// too.
QVariantMap effectLook(RaceTileEffect effect) {
    const RaceEffectLook look = raceEffectLook(effect);
    return {{QStringLiteral("icon"), look.icon},
            {QStringLiteral("color"), look.color},
            {QStringLiteral("glowing"), isGlowingRaceEffect(effect)}};
}
} // namespace

LuckyLadderRaceScreenState::LuckyLadderRaceScreenState(QObject* parent)
    : QObject(parent), _play(*this) {
    // The signal below reports only later changes, so the current setting is passed on here first.
    _play.setReducedMotion(reducedMotion());
    // With `this` as the context object, Qt drops the connection when this state is destroyed, so
    // the lambda cannot run on a dead object.
    connect(&engine::PlatformSettings::instance(), &engine::PlatformSettings::reducedMotionChanged,
            this, [this] {
                _play.setReducedMotion(reducedMotion());
                // The look depends on reduced motion, so an attached table gets a new one. After
                // close() the stage pointer may still be set, but the table has been let go and is
                // left alone.
                if (_stage && !_closed) {
                    _stage->setLook(ladderDiceLook(CosmeticService::instance().activeTheme(),
                                                   reducedMotion()));
                }
                Q_EMIT reducedMotionChanged();
            });
}

// Closes here for a page that never did so itself. The members are still alive at this point, and
// a second close() does nothing.
LuckyLadderRaceScreenState::~LuckyLadderRaceScreenState() { close(); }

void LuckyLadderRaceScreenState::close() {
    if (_closed) {
        return;
    }
    // Set before the teardown, so a call that comes back into close() during it returns at once.
    _closed = true;
    // The race is disposed before its waits are closed, so a chain that wakes finds the race
    // already ended.
    _play.dispose();
    // The race's chains stop at their next check; none sleeps on past the page.
    _pauses.close();
    // The stage may outlive this state for a moment: it must not keep a
    // pointer to the controller that dies with it.
    if (_stage) {
        _stage->setCallbacks({});
        _stage->setController(nullptr);
    }
    // The controller goes last, once the stage no longer points to it.
    _dice.dispose();
}

int LuckyLadderRaceScreenState::target() { return kRaceTargetRung; }

QString LuckyLadderRaceScreenState::turnBadge() const {
    return LadderRaceLabels::turnBadge(_play.turn());
}

QString LuckyLadderRaceScreenState::launchBadge() const {
    return LadderRaceLabels::launchBadge(_play.dieAvailable(), _play.rolling(), _play.turn(),
                                         _play.press().holding(), _play.press().launchPower());
}

QString LuckyLadderRaceScreenState::launchBadgeIcon() const {
    return LadderRaceLabels::launchBadgeIcon(_play.rolling(), _play.press().holding());
}

// The page binds to a plain string, so the missing name is replaced here and does not reach QML as
// an optional.
QString LuckyLadderRaceScreenState::winnerName() const {
    return _play.winnerName().value_or(QStringLiteral("Winner"));
}

QString LuckyLadderRaceScreenState::rewardHeadline() const {
    return LadderRaceLabels::rewardHeadline(_play.playerWon());
}

// Joins the headline and the prize with a colon, and only once the race is finished, so nothing is
// announced early.
QString LuckyLadderRaceScreenState::resultAlert() const {
    if (!_play.finished()) {
        return {};
    }
    return rewardHeadline() + QStringLiteral(": ") + prize();
}

QString LuckyLadderRaceScreenState::shareResult() const {
    return LadderRaceLabels::shareResult(_play.playerWon());
}

QString LuckyLadderRaceScreenState::shareStatistic() const {
    return LadderRaceLabels::shareStatistic(playerRolls(), fateRolls());
}

QString LuckyLadderRaceScreenState::diePanelName() const {
    return LadderRaceLabels::diePanelName(_play.finished());
}

bool LuckyLadderRaceScreenState::reducedMotion() const {
    return engine::PlatformSettings::instance().reducedMotion();
}

// The list follows the order of display and not the order of rungs, so each cell carries its rung
// number. A delegate must read `rung` and not use its own index as one.
QVariantList LuckyLadderRaceScreenState::cells() {
    QVariantList list;
    for (const int rung : LadderRaceLayout::displayIndexes()) {
        QVariantMap cell = effectLook(raceTileAt(rung).effect);
        cell.insert(QStringLiteral("rung"), rung);
        list.append(cell);
    }
    return list;
}

QVariantList LuckyLadderRaceScreenState::ruleRows() {
    QVariantList list;
    for (const RaceRuleRow& row : raceRuleRows()) {
        QVariantMap entry = effectLook(row.effect);
        entry.insert(QStringLiteral("name"), row.name);
        entry.insert(QStringLiteral("description"), row.description);
        list.append(entry);
    }
    return list;
}

QVariantList LuckyLadderRaceScreenState::guideBits() {
    QVariantList list;
    for (const RaceGuideBit& bit : raceGuideBits()) {
        list.append(QVariantMap{{QStringLiteral("icon"), bit.icon},
                                {QStringLiteral("text"), bit.text}});
    }
    return list;
}

QString LuckyLadderRaceScreenState::rulesTitle() { return raceRulesTitle(); }
QString LuckyLadderRaceScreenState::rulesIntroduction() { return raceRulesIntroduction(); }
QString LuckyLadderRaceScreenState::title() { return LadderRaceLabels::title(); }

// `landscape` depends on both sides, `compact` on the height alone.
QVariantMap LuckyLadderRaceScreenState::layout(double width, double height) {
    return {{QStringLiteral("landscape"), LadderRaceLayout::isLandscape(width, height)},
            {QStringLiteral("compact"), LadderRaceLayout::isCompact(height)}};
}

int LuckyLadderRaceScreenState::slotOfRung(int rung) { return LadderRaceLayout::slotOfRung(rung); }

QPointF LuckyLadderRaceScreenState::markerPlacement(int slot, double boardSide, double shift) {
    return LadderRaceLayout::markerPlacement(slot, boardSide, shift);
}

// Both markers are passed whichever racer is asked for, since the shift depends on where the two
// stand relative to each other.
double LuckyLadderRaceScreenState::markerShift(bool player) const {
    return LadderRaceLayout::markerShift(player, playerMarker(), fateMarker());
}

// A null stage or a closed state is ignored. The controller, dice set and look are in place before
// the callbacks, so an event from the table finds it fully set up.
void LuckyLadderRaceScreenState::attachStage(Dice3dStage* stage) {
    if (!stage || _closed) {
        return;
    }
    _stage = stage;
    stage->setController(&_dice);
    stage->setSpec(DiceSpec::d6());
    stage->setLook(ladderDiceLook(CosmeticService::instance().activeTheme(), reducedMotion()));
    // The stage may outlive this state, so the callbacks hold a guarded pointer that turns null
    // and makes a late event do nothing.
    QPointer<LuckyLadderRaceScreenState> self(this);
    stage->setCallbacks({[self](const DiceImpactEvent& event) {
                             if (self) {
                                 self->_play.onDieImpact(event);
                             }
                         },
                         [self](bool ready) {
                             if (self) {
                                 self->_play.setDieReady(ready);
                             }
                         },
                         {},
                         {}});
    // The callback reports changes from now on. Asking once covers a table that was ready before
    // it was installed.
    _play.setDieReady(stage->isStageReady());
}

void LuckyLadderRaceScreenState::setPanelSize(double width, double height) {
    _play.setPanelSize(QSizeF(width, height));
}

void LuckyLadderRaceScreenState::pointerDown(int pointerId, double x, double y, bool primaryButton) {
    _play.pointerDown(pointerId, QPointF(x, y), primaryButton);
}

void LuckyLadderRaceScreenState::pointerMove(int pointerId, double x, double y) {
    _play.pointerMove(pointerId, QPointF(x, y));
}

void LuckyLadderRaceScreenState::pointerUp(int pointerId, double x, double y) {
    _play.pointerUp(pointerId, QPointF(x, y));
}

void LuckyLadderRaceScreenState::pointerCancel(int pointerId) { _play.pointerCancel(pointerId); }

// Only the total leaves this method. With a single d6 that is the face, 1 to 6, which is the range
// LadderRules::resolveRoll accepts.
QCoro::Task<int> LuckyLadderRaceScreenState::rollDie(GestureStrength gesture, bool reducedMotion) {
    // Throws at once while the table is still loading; nothing of this state
    // is touched after the wait.
    QFuture<DiceRollOutcome> roll = _dice.roll(DiceSpec::d6(), gesture, reducedMotion);
    const DiceRollOutcome outcome = co_await roll;
    co_return outcome.total();
}

// Waiting through `_pauses` and not a free timer is what lets close() end a wait that is still
// running.
QCoro::Task<void> LuckyLadderRaceScreenState::pause(int milliseconds) {
    co_await _pauses.pause(std::chrono::milliseconds(milliseconds));
}

// The sound runs as a detached task, so the race neither waits for it nor gets its result. The
// logging and history methods below work the same way.
void LuckyLadderRaceScreenState::playDiceRoll() {
    detach(AudioService::instance().playDiceRoll(), kTag);
}

void LuckyLadderRaceScreenState::playWinSound() {
    detach(AudioService::instance().playTimeWasterWin(), kTag);
}

void LuckyLadderRaceScreenState::playDuelHit() {
    detach(AudioService::instance().playDuelHit(), kTag);
}

// A counter and not a flag: every call gives a new value, so a second burst is noticed without
// anyone resetting the first.
void LuckyLadderRaceScreenState::playConfetti() {
    ++_confettiTrigger;
    Q_EMIT confettiTriggerChanged();
}

void LuckyLadderRaceScreenState::logStarted(const QString& type, int optionCount) {
    detach(AnalyticsService::instance().logDecisionStarted(type, optionCount), kTag);
}

void LuckyLadderRaceScreenState::logCompleted(const QString& type, int optionCount,
                                              qint64 elapsedMs) {
    detach(AnalyticsService::instance().logDecisionCompleted(type, optionCount, elapsedMs), kTag);
}

void LuckyLadderRaceScreenState::logAbandoned(const QString& stage, const QString& type,
                                              int optionCount) {
    detach(AnalyticsService::instance().logDecisionAbandoned(stage, type, optionCount), kTag);
}

void LuckyLadderRaceScreenState::addHistory(const QString& type, const QString& result,
                                            const QStringList& options) {
    detach(HistoryService::instance().addEntry(type, result, options), kTag);
}

// Without noquote() Qt would print the string in quotes with its special characters escaped.
void LuckyLadderRaceScreenState::debugLine(const QString& line) {
    qDebug().noquote().nospace() << line;
}

} // namespace velmora
