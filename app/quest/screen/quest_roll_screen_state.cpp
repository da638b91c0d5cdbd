/*
 * Connects a QuestRun to the quest screen's views and to the dice table, timers and sounds. User
 * actions go into the run; the run calls back through its host methods, and runChanged then
 * signals the views, which read the state again as variant maps and lists. The quest's state stays
 * in the run, so the getters compute their values on each call. A dice stage has to be attached
 * and report itself ready before a turn can roll, and the destructor closes the run before it
 * takes the table and the pauses apart.
 */
#include "app/quest/screen/quest_roll_screen_state.h"

#include "app/dice/dice3d_stage.h"
#include "app/platform/detached_task.h"
#include "app/quest/quest_rules.h"
#include "app/quest/screen/quest_roll_layout.h"
#include "app/quest/screen/quest_roll_texts.h"
#include "app/quest/stage/quest_roll3d_stage.h"
#include "app/quest/stage/quest_stage_actor.h"
#include "app/services/audio_service.h"
#include "app/services/cosmetic_service.h"
#include "engine/platform_settings.h"

#include <QCoroFuture>
#include <QRandomGenerator>

namespace velmora {

namespace {

constexpr char kTag[] = "QuestRoll";
// One flag for the whole process, so setting it affects every screen state at once.
bool gFlatStageOnly = false;

// The screen's dice on its 3D table.
class TableDiceSource : public QuestDiceSource {
public:
    // Keeps a reference, so the controller has to outlive this source and the rolls it has begun.
    explicit TableDiceSource(Dice3dController& controller) : _controller(controller) {}
    QCoro::Task<DiceRollOutcome> roll(DiceSpec spec) override {
        // The spec is taken by value and the future is a local, so both live in the coroutine
        // frame while the roll is awaited.
        QFuture<DiceRollOutcome> future = _controller.roll(spec);
        co_return co_await future;
    }
    void show(const DiceSpec& spec) override { _controller.show(spec); }

private:
    Dice3dController& _controller;
};

QString phaseName(QuestPhase phase) {
    switch (phase) {
    case QuestPhase::setup:
        return QStringLiteral("setup");
    case QuestPhase::running:
        return QStringLiteral("running");
    case QuestPhase::complete:
        return QStringLiteral("complete");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so the compiler
    // can warn when a new phase is not handled.
    return QStringLiteral("setup");
}

// Uses fromRgba because the QColor constructor that takes a QRgb ignores the alpha part.
QColor color(QRgb rgba) { return QColor::fromRgba(rgba); }

QVariantList pillList(const QList<QuestRollTexts::Pill>& pills) {
    QVariantList list;
    for (const auto& pill : pills) {
        list.append(QVariantMap{{QStringLiteral("text"), pill.text}, {QStringLiteral("highlighted"), pill.highlighted}});
    }
    return list;
}

} // namespace

// Passing null selects the 3D table as the dice source. The generator yields 32 unsigned bits, so
// the widened seed is never negative.
QuestRollScreenState::QuestRollScreenState(QObject* parent)
    : QuestRollScreenState(nullptr, static_cast<std::int64_t>(QRandomGenerator::global()->generate()), parent) {}

// Takes ownership of a given source, such as a script with fixed rolls; with null it builds one on
// this state's own controller. A fixed seed together with scripted dice makes a run repeatable as
// far as its random choices go.
QuestRollScreenState::QuestRollScreenState(std::unique_ptr<QuestDiceSource> dice, std::int64_t seed, QObject* parent)
    : QObject(parent), _dice(dice ? std::move(dice) : std::make_unique<TableDiceSource>(_controller)) {
    // The run keeps a reference to this object as its host, so it must not be used after this
    // state is gone. It is created before the timers are connected because their handlers
    // dereference it.
    _run = std::make_unique<QuestRun>(*this, AnalyticsService::instance(), HistoryService::instance(), seed);
    _battleTimer.setSingleShot(true);
    _toastTimer.setSingleShot(true);
    connect(&_battleTimer, &QTimer::timeout, this, [this] { _run->onBattleTimer(); });
    connect(&_toastTimer, &QTimer::timeout, this, [this] { _run->onToastTimer(); });
}

// The order matters. Closing the run first lets it stop its timers through this host while they
// still exist, and a turn that continues during the later steps finds the run closed and changes
// nothing. The stage lets go of the controller before the controller is disposed.
QuestRollScreenState::~QuestRollScreenState() {
    _run->close();
    _pauses.close();
    // The table may outlive the state by a moment; it must not keep our controller.
    if (_diceStage) {
        _diceStage->setController(nullptr);
    }
    _controller.dispose();
}

void QuestRollScreenState::setFlatStageOnly(bool on) { gFlatStageOnly = on; }

bool QuestRollScreenState::renderFallback() { return gFlatStageOnly; }

QString QuestRollScreenState::phase() const { return phaseName(_run->phase()); }

// Gives a key that changes with the phase and, during a quest, with the room: room index 2 gives
// "run-2", and clearing that room moves on to "run-3". Turns within one room keep the key, so a
// view that is rebuilt on a new key stays in place between them.
QString QuestRollScreenState::viewKey() const {
    return _run->phase() == QuestPhase::running ? QStringLiteral("run-%1").arg(_run->roomIndex()) : phase();
}

QString QuestRollScreenState::headerTitle() { return QuestRollTexts::headerTitle(); }
QString QuestRollScreenState::headerText() { return QuestRollTexts::headerText(); }

// The index in each entry is the position in questHeroes(), which is what selectHero expects back.
// The selected entry is found by comparing ids with the run's hero.
QVariantList QuestRollScreenState::heroes() const {
    QVariantList list;
    int index = 0;
    for (const QuestHero& hero : questHeroes()) {
        list.append(QVariantMap{{QStringLiteral("index"), index++},
                                {QStringLiteral("id"), hero.id},
                                {QStringLiteral("name"), hero.name},
                                {QStringLiteral("emoji"), hero.emoji},
                                {QStringLiteral("blurb"), hero.blurb},
                                {QStringLiteral("compactLine"), QuestRollTexts::heroCompactLine(hero)},
                                {QStringLiteral("pills"), QuestRollTexts::heroPills(hero)},
                                {QStringLiteral("selected"), hero.id == _run->hero().id}});
    }
    return list;
}

// Entries are disabled while a turn rolls, matching the run, which refuses a new approach during
// that time.
QVariantList QuestRollScreenState::approaches() const {
    QVariantList list;
    int index = 0;
    for (const QuestApproach& approach : questApproaches()) {
        list.append(QVariantMap{{QStringLiteral("index"), index++},
                                {QStringLiteral("id"), approach.id},
                                {QStringLiteral("emoji"), approach.emoji},
                                {QStringLiteral("title"), QuestRollTexts::approachTitle(approach)},
                                {QStringLiteral("blurb"), approach.blurb},
                                {QStringLiteral("color"), color(QuestRollTexts::dieColor(approach.die))},
                                {QStringLiteral("selected"), approach.id == _run->approach().id},
                                {QStringLiteral("enabled"), !_run->isRolling()}});
    }
    return list;
}

QVariantList QuestRollScreenState::statsPills(bool compact) const {
    // The room index and the turn number are kept by the run and not in QuestStats, so they are
    // passed beside the statistics.
    return pillList(QuestRollTexts::statsPills({_run->roomIndex(), _run->turn(), _run->stats()}, compact));
}

QVariantList QuestRollScreenState::mapTiles(bool compact, double tileHeight) const {
    QVariantList list;
    for (const auto& tile : QuestRollTexts::mapTiles(_run->roomIndex(), _run->hero().emoji, _run->won(), compact,
                                                     tileHeight)) {
        // The views compare these state names as text, so a change here has to be made there too.
        const char* state = tile.state == QuestRollTexts::TileState::done      ? "done"
                            : tile.state == QuestRollTexts::TileState::current ? "current"
                                                                               : "upcoming";
        list.append(QVariantMap{{QStringLiteral("number"), tile.number},
                                {QStringLiteral("emoji"), tile.emoji},
                                {QStringLiteral("caption"), tile.caption},
                                {QStringLiteral("state"), QString::fromLatin1(state)},
                                {QStringLiteral("barDone"), tile.barDone}});
    }
    return list;
}

QVariantMap QuestRollScreenState::battle() const {
    const QuestRoom& room = _run->room();
    const QuestStats& s = _run->stats();
    const double heroFraction = QuestRollTexts::hpFraction(s.hp, _run->maxHp());
    // The enemy's HP is measured against the current room's maximum. The run therefore has to
    // change the room and the enemy's HP before it reports a change, or the bar would mix two
    // enemies.
    const double enemyFraction = QuestRollTexts::hpFraction(s.enemyHp, _run->enemyMaxHp());
    return {{QStringLiteral("heroEmoji"), _run->hero().emoji},
            {QStringLiteral("heroName"), _run->hero().name},
            {QStringLiteral("heroHp"), QuestRollTexts::hpText(s.hp, _run->maxHp())},
            {QStringLiteral("enemyEmoji"), room.enemyEmoji},
            {QStringLiteral("enemyName"), room.enemy},
            {QStringLiteral("enemyHp"), QuestRollTexts::hpText(s.enemyHp, _run->enemyMaxHp())},
            {QStringLiteral("heroFraction"), heroFraction},
            {QStringLiteral("enemyFraction"), enemyFraction},
            {QStringLiteral("heroBarColor"), color(QuestRollTexts::heroBarColor(heroFraction))},
            {QStringLiteral("enemyBarColor"), color(QuestRollTexts::enemyBarColor(enemyFraction))},
            {QStringLiteral("pills"), pillList(QuestRollTexts::battlePills(_run->turn(), room))},
            {QStringLiteral("flavor"), room.flavor},
            {QStringLiteral("heroActor"), QuestRoll3dStage::actorMap(QuestRoll3dActor::forHero(_run->hero()))},
            {QStringLiteral("villainActor"), QuestRoll3dStage::actorMap(QuestRoll3dActor::forRoom(room))},
            {QStringLiteral("moment"), questBattleMomentName(_run->battleMoment())},
            {QStringLiteral("momentSerial"), _run->momentSerial()}};
}

QVariantMap QuestRollScreenState::diePanel() const {
    const CosmeticTheme& theme = CosmeticService::instance().activeTheme();
    const bool rolling = _run->isRolling();
    const bool ready = _run->isDiceReady();
    // Repeats the conditions under which rollRoom starts a turn, so the panel does not invite a
    // tap that would be ignored. If those conditions change, this line has to follow.
    const bool tappable = !rolling && ready && _run->phase() == QuestPhase::running;
    return {{QStringLiteral("label"), QuestRollTexts::diePanelLabel(rolling)},
            {QStringLiteral("tappable"), tappable},
            {QStringLiteral("rolling"), rolling},
            {QStringLiteral("ready"), ready},
            {QStringLiteral("sides"), _run->stageSides()},
            {QStringLiteral("stagePill"), QuestRollTexts::diceStagePill(ready, _run->stageSides())},
            {QStringLiteral("stagePillColor"), theme.diceColor(_run->stageSides())},
            {QStringLiteral("stateText"), QuestRollTexts::diceStateText(ready, rolling)},
            {QStringLiteral("stateIcon"), rolling ? QStringLiteral("auto_awesome") : QStringLiteral("touch_app")},
            {QStringLiteral("caption"), QuestRollTexts::diePanelCaption(_run->rolls(), _run->approach(),
                                                                       _run->room().enemy, _run->status())},
            {QStringLiteral("toastText"), _run->toastText().value_or(QString())},
            {QStringLiteral("toastColor"), color(_run->toastFromHero() ? QuestRollTexts::kTealAccent
                                                                        : QuestRollTexts::kDeepOrangeAccent)},
            {QStringLiteral("status"), _run->status()}};
}

QVariantMap QuestRollScreenState::complete() const {
    const QuestStats& s = _run->stats();
    QVariantList boxes;
    // The enemy's die comes from the run's current room, so the boxes describe the room in which
    // the quest ended only while the run keeps that room index.
    for (const auto& box : QuestRollTexts::dieBoxes(_run->rolls(), _run->room().enemyDie)) {
        boxes.append(QVariantMap{{QStringLiteral("label"), box.label},
                                 {QStringLiteral("caption"), box.caption},
                                 {QStringLiteral("color"), color(box.color)},
                                 {QStringLiteral("value"), box.value}});
    }
    return {{QStringLiteral("title"), _run->title()},
            {QStringLiteral("text"), QuestRollTexts::completeText(_run->won(), s)},
            {QStringLiteral("emoji"), QuestRollTexts::completeEmoji(_run->won())},
            {QStringLiteral("won"), _run->won()},
            {QStringLiteral("dieBoxes"), boxes},
            {QStringLiteral("shareDetail"), QuestRollTexts::shareDetail(_run->hero(), s.renown)},
            {QStringLiteral("shareStatistics"), QStringList{QuestRollTexts::shareStatistics(s)}}};
}

// Tests the same phase as triggerAppBarAction, so the icon and the tooltip match what a press
// does. Both have to be changed together.
QVariantMap QuestRollScreenState::appBarAction() const {
    const bool running = _run->phase() == QuestPhase::running;
    return {{QStringLiteral("icon"), running ? QStringLiteral("close") : QStringLiteral("refresh")},
            {QStringLiteral("tooltip"), running ? QStringLiteral("Leave quest") : QStringLiteral("New quest")}};
}

// Depends on the given size alone. The size class and the wide-portrait flag are not passed on;
// the views get the finished heights and the compact flag.
QVariantMap QuestRollScreenState::runLayout(double width, double height) {
    const QuestRollLayout l = QuestRollLayout::of(width, height);
    return {{QStringLiteral("landscape"), l.mode == QuestRollLayout::Mode::landscape},
            {QStringLiteral("compact"), l.compact},
            {QStringLiteral("gap"), l.gap},
            {QStringLiteral("sidePadding"), l.sidePadding},
            {QStringLiteral("verticalPadding"), l.verticalPadding},
            {QStringLiteral("stats"), l.statsHeight},
            {QStringLiteral("map"), l.mapHeight},
            {QStringLiteral("approaches"), l.approachHeight},
            {QStringLiteral("diePanel"), l.diePanelHeight},
            {QStringLiteral("battleCard"), l.battleCardHeight},
            {QStringLiteral("battleStage"), l.battleStageHeight}};
}

bool QuestRollScreenState::setupCompact(double width, double height) {
    return QuestRollLayout::setupCompact(width, height);
}

// An index outside the list, such as -1, is ignored and the earlier choice stays.
void QuestRollScreenState::selectHero(int index) {
    if (index >= 0 && index < questHeroes().size()) {
        _run->selectHero(questHeroes()[index]);
    }
}

void QuestRollScreenState::selectApproach(int index) {
    if (index >= 0 && index < questApproaches().size()) {
        // The result is dropped on purpose of the view: when the run refuses, approaches() still
        // marks the old choice, because it reads the selection from the run.
        _run->selectApproach(questApproaches()[index]);
    }
}

void QuestRollScreenState::start() { _run->start(); }

void QuestRollScreenState::reset() { _run->reset(); }

// Leaves a running quest and returns to the set-up. In the set-up and after the end it starts a
// new quest with the hero and approach chosen at that moment, without a return to the hero choice.
void QuestRollScreenState::triggerAppBarAction() {
    if (_run->phase() == QuestPhase::running) {
        _run->reset();
    } else {
        _run->start();
    }
}

// The caller does not wait for the turn, so the task is detached. Repeated taps are harmless
// because the run ignores a call while a turn is rolling.
void QuestRollScreenState::rollRoom() { detach(_run->rollRoom(), kTag); }

void QuestRollScreenState::resetDiceView() { _controller.resetView(); }

// A null stage is ignored and leaves an attached one in place. Otherwise the stage gets this
// state's controller, its look and the die the run currently shows, and its readiness is passed on
// to the run.
void QuestRollScreenState::attachDiceStage(Dice3dStage* stage) {
    if (stage == nullptr) {
        return;
    }
    _diceStage = stage;
    // The theme is read once here and copied into the look. Table, fog and dice colours follow it,
    // while the two light colours are the same for every theme.
    const CosmeticTheme& theme = CosmeticService::instance().activeTheme();
    Dice3dLook look;
    look.tableColor = theme.panel;
    look.skyFogColor = theme.deep;
    look.lightColorA = 0xff4d8dff;
    look.lightColorB = 0xff9b5de5;
    look.styleKey = QStringLiteral("classic");
    // The theme is asked by number of sides, so each die kind is translated first; diePanel asks
    // by sides as well.
    for (const DieKind kind : {DieKind::d6, DieKind::d8, DieKind::d12, DieKind::d20}) {
        look.dieColors[kind] = theme.diceColorValue(sides(kind));
    }
    look.centerFraming = true;
    look.distanceScale = 2.4;
    look.targetHeight = 1.05;
    look.elevationDegrees = 39;
    look.antialias = false;
    look.reducedMotion = engine::PlatformSettings::instance().reducedMotion();
    stage->setController(&_controller);
    stage->setLook(look);
    stage->setSpec(QuestRules::specForSides(_run->stageSides()));
    // The stage stores the callback and may outlive this state, so the callback holds a guarded
    // pointer that becomes null on destruction.
    QPointer<QuestRollScreenState> self(this);
    stage->setCallbacks({{}, [self](bool ready) {
                             if (self) {
                                 self->setDiceReady(ready);
                             }
                         },
                         {}, {}});
    // The stage may have become ready before the callback was set, so its present state is read
    // once directly. Without this, such a stage could leave the run waiting and the die
    // untappable.
    setDiceReady(stage->isStageReady());
}

void QuestRollScreenState::setDiceReady(bool ready) { _run->setDiceReady(ready); }

// Hands back the source's task unchanged, so a failed roll reaches the run, which awaits it.
QCoro::Task<DiceRollOutcome> QuestRollScreenState::rollDice(DiceSpec spec) { return _dice->roll(std::move(spec)); }

void QuestRollScreenState::showDice(const DiceSpec& spec) { _dice->show(spec); }

// The pauses belong to this state and are closed in its destructor. The run uses this for the wait
// between the two dice, 180 ms by its own constant.
QCoro::Task<void> QuestRollScreenState::pause(int milliseconds) {
    co_await _pauses.pause(std::chrono::milliseconds(milliseconds));
}

// QTimer::start on a running timer stops and restarts it, which gives the replacement the host
// interface promises. Starting at 950 ms and again 300 ms later fires once, 1250 ms after the
// first start.
void QuestRollScreenState::startBattleTimer(int milliseconds) { _battleTimer.start(milliseconds); }
void QuestRollScreenState::cancelBattleTimer() { _battleTimer.stop(); }
void QuestRollScreenState::startToastTimer(int milliseconds) { _toastTimer.start(milliseconds); }
void QuestRollScreenState::cancelToastTimer() { _toastTimer.stop(); }
QDateTime QuestRollScreenState::now() const { return QDateTime::currentDateTime(); }
// Sounds are detached so that a turn goes on without waiting for playback.
void QuestRollScreenState::playDiceRoll() { detach(AudioService::instance().playDiceRoll(), kTag); }
void QuestRollScreenState::playWinSound() { detach(AudioService::instance().playTimeWasterWin(), kTag); }
void QuestRollScreenState::playDuelHit() { detach(AudioService::instance().playDuelHit(), kTag); }

void QuestRollScreenState::playConfetti() {
    // A counter and not a flag, so that two bursts in a row still give the views a new value each
    // time.
    ++_confettiTrigger;
    Q_EMIT changed();
}

// Each update signals changed, and phaseChanged follows only when the phase differs from the last
// one announced. A turn within a running quest thus sends one signal, and going from set-up to
// running sends both. The shown phase is stored before the signal, so a handler that causes
// another update does not announce the same phase twice.
void QuestRollScreenState::runChanged() {
    Q_EMIT changed();
    if (_run->phase() != _shownPhase) {
        _shownPhase = _run->phase();
        Q_EMIT phaseChanged();
    }
}

} // namespace velmora
