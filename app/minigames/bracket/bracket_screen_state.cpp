/*
 * Connects the bracket page to the tournament object, which holds the rules and the progress.
 * Calls from the page change the tournament first and announce the change afterwards, so bindings
 * that read again see the new state. A tapped pick and Fate's delayed pick both end in apply,
 * which starts the sounds, analytics and history entry that belong to the result. Those tasks are
 * passed to detach and not awaited here. The maps are built afresh from the tournament on each
 * read.
 */
#include "app/minigames/bracket/bracket_screen_state.h"

#include "app/minigames/bracket/bracket_map_layout.h"
#include "app/minigames/minigame_colors.h"
#include "app/platform/detached_task.h"
#include "app/services/analytics_service.h"
#include "app/services/audio_service.h"
#include "app/services/history_service.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace velmora {

namespace {

constexpr const char* kTag = "Bracket";

// The alpha held in rgb is replaced, not multiplied: an opaque colour with alpha 0.22 ends up at
// 0.22.
QColor tinted(QRgb rgb, double alpha) {
    QColor color = QColor::fromRgba(rgb);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

constexpr QRgb kDeepOrangeAccent = 0xFFFF6E40;
constexpr QRgb kLightAmber = 0xFFFFE082;

// Colours and font weight of one slot, under the keys that mapOf passes on to the page.
QVariantMap slotLook(BracketSlotLook look) {
    using namespace minigame_colors;
    switch (look) {
    case BracketSlotLook::champion:
        return {{QStringLiteral("fill"), tinted(amber, 0.30)},
                {QStringLiteral("border"), QColor::fromRgba(amberAccent)},
                {QStringLiteral("text"), QColor::fromRgba(kLightAmber)},
                {QStringLiteral("weight"), 900}};
    case BracketSlotLook::active:
        return {{QStringLiteral("fill"), tinted(kDeepOrangeAccent, 0.22)},
                {QStringLiteral("border"), tinted(kDeepOrangeAccent, 0.80)},
                {QStringLiteral("text"), whiteAt(0.95)},
                {QStringLiteral("weight"), 900}};
    case BracketSlotLook::filled:
        return {{QStringLiteral("fill"), whiteAt(0.08)},
                {QStringLiteral("border"), whiteAt(0.10)},
                {QStringLiteral("text"), whiteAt(0.72)},
                {QStringLiteral("weight"), 600}};
    // Leaves the switch for the return below, which also covers a value outside the enum. An empty
    // slot differs from a filled one only in its fainter fill.
    case BracketSlotLook::empty:
        break;
    }
    return {{QStringLiteral("fill"), whiteAt(0.025)},
            {QStringLiteral("border"), whiteAt(0.10)},
            {QStringLiteral("text"), whiteAt(0.72)},
            {QStringLiteral("weight"), 600}};
}

QString lookName(BracketSlotLook look) {
    switch (look) {
    case BracketSlotLook::champion: return QStringLiteral("champion");
    case BracketSlotLook::active: return QStringLiteral("active");
    case BracketSlotLook::filled: return QStringLiteral("filled");
    case BracketSlotLook::empty: break;
    }
    return QStringLiteral("empty");
}

} // namespace

BracketScreenState::BracketScreenState(QObject* parent) : QObject(parent) {}

BracketScreenState::~BracketScreenState() {
    // The stage and the entrant count are read here, while _bracket still exists; members are
    // destroyed only after this body. A destructor cannot co_await, so the task goes to detach.
    if (const auto stage = _bracket.abandonedStage()) {
        detach(AnalyticsService::instance().logDecisionAbandoned(
                   *stage, BracketTournament::kDecisionType, entrantCount()),
               kTag);
    }
}

QString BracketScreenState::phase() const {
    switch (_bracket.phase()) {
    case BracketPhase::battle: return QStringLiteral("battle");
    case BracketPhase::complete: return QStringLiteral("complete");
    case BracketPhase::setup: break;
    }
    return QStringLiteral("setup");
}

// Names the view by what is on show, for instance "battle-1-0" for round 1 at match index 0. A new
// match therefore gives a new key, although the phase is still battle.
QString BracketScreenState::viewKey() const {
    switch (_bracket.phase()) {
    case BracketPhase::battle:
        return QStringLiteral("battle-") + QString::number(_bracket.round()) + QLatin1Char('-') +
               QString::number(_bracket.matchIndex());
    case BracketPhase::complete: return QStringLiteral("champion");
    case BracketPhase::setup: break;
    }
    return QStringLiteral("setup");
}

QVariantList BracketScreenState::presets() {
    QVariantList list;
    // Matched to allBracketPresets by position, so a preset added there needs an icon at the same
    // place here. The index put into each entry is the number loadPreset expects.
    const QStringList icons{QStringLiteral("restaurant_menu"), QStringLiteral("local_activity"),
                            QStringLiteral("celebration")};
    int index = 0;
    for (const BracketPreset preset : allBracketPresets) {
        list.append(QVariantMap{{QStringLiteral("index"), index},
                                {QStringLiteral("label"), bracketPresetLabel(preset)},
                                {QStringLiteral("icon"), icons.at(index)}});
        ++index;
    }
    return list;
}

// Without a current match both contender getters return a null string, so the page can read them
// in each phase.
QString BracketScreenState::leftContender() const {
    const auto match = _bracket.currentMatch();
    return match ? match->first : QString();
}

QString BracketScreenState::rightContender() const {
    const auto match = _bracket.currentMatch();
    return match ? match->second : QString();
}

QString BracketScreenState::championName() const {
    return _bracket.champion().value_or(QStringLiteral("Champion"));
}

// Converts the layout's columns into lists and maps that QML can read. Each slot carries its
// colours, its label and the name of its look; empty arguments leave out the active or champion
// marking.
QVariantList BracketScreenState::mapOf(std::optional<int> activeRound, std::optional<int> activeMatch,
                                       const std::optional<QString>& champion) const {
    QVariantList columns;
    for (const BracketMapColumn& column :
         BracketMapLayout::columns(_bracket.visibleRounds(), entrantCount(), activeRound,
                                   activeMatch, champion)) {
        QVariantList slots;
        for (const BracketMapSlot& slot : column.slots) {
            QVariantMap map = slotLook(slot.look);
            map.insert(QStringLiteral("label"), slot.label);
            map.insert(QStringLiteral("look"), lookName(slot.look));
            slots.append(map);
        }
        columns.append(QVariantMap{{QStringLiteral("title"), column.title},
                                   {QStringLiteral("slots"), slots}});
    }
    return columns;
}

QVariantList BracketScreenState::battleMap() const {
    if (_bracket.phase() != BracketPhase::battle) {
        return {};
    }
    // Rounds count from 1 while map columns count from 0, hence the subtraction.
    return mapOf(_bracket.round() - 1, _bracket.matchIndex(), std::nullopt);
}

QVariantList BracketScreenState::championMap() const {
    if (_bracket.phase() != BracketPhase::complete) {
        return {};
    }
    return mapOf(std::nullopt, std::nullopt, _bracket.champion());
}

QVariantMap BracketScreenState::mapSize(double width, double height, bool compact) const {
    const BracketMapSize size = BracketMapLayout::size(width, height, entrantCount(), compact);
    const BracketMapMetrics m = BracketMapMetrics::of(compact);
    QVariantList slotHeights;
    for (int i = 0; i < BracketMapLayout::columnCount(entrantCount()); ++i) {
        // The slot count must follow the same halving as BracketMapLayout::columns, or the heights
        // would not fit the slots drawn. A regular map for 8 entrants with a content height of 236
        // gives 21, 48, 102 and 210.
        slotHeights.append(size.slotHeight(std::max(1, entrantCount() >> i), m));
    }
    return {{QStringLiteral("columnWidth"), size.columnWidth},
            {QStringLiteral("slotHeights"), slotHeights},
            {QStringLiteral("contentWidth"), size.contentWidth},
            {QStringLiteral("contentHeight"), size.contentHeight},
            {QStringLiteral("padding"), m.padding},
            {QStringLiteral("columnGap"), m.columnGap},
            {QStringLiteral("slotGap"), m.slotGap},
            {QStringLiteral("headerHeight"), m.headerHeight},
            {QStringLiteral("headerGap"), m.headerGap}};
}

void BracketScreenState::editChoices(const QString& text) {
    // Text that is already stored sends no signal, so an echo of a text announced by this class
    // ends here.
    if (text == _bracket.choicesText()) {
        return;
    }
    _bracket.editChoices(text);
    // choicesTextChanged is not sent for typed text, so a binding on choicesText is not evaluated
    // again while the user edits. The methods that replace the text themselves do send it.
    notify();
}

void BracketScreenState::setTargetSize(int size) {
    // Other sizes are dropped without a message. These three are powers of two, so halving them
    // round by round always ends at exactly one winner.
    if (size != 4 && size != 8 && size != 16) {
        return;
    }
    _bracket.setTargetSize(size);
    Q_EMIT choicesTextChanged();
    notify();
}

void BracketScreenState::loadPreset(int preset) {
    // Checked while still signed, because a negative index cast to size_t would become a huge one.
    if (preset < 0 || preset >= static_cast<int>(allBracketPresets.size())) {
        return;
    }
    _bracket.loadPreset(allBracketPresets[static_cast<std::size_t>(preset)]);
    Q_EMIT choicesTextChanged();
}

void BracketScreenState::pasteOptions() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // Stays empty when there is no clipboard, and the tournament decides whether there was
    // anything to paste. A refusal shows the message and announces no text change.
    std::optional<QString> text;
    if (clipboard != nullptr) {
        text = clipboard->text(QClipboard::Clipboard);
    }
    if (!_bracket.pasteOptions(text)) {
        Q_EMIT snackBarRequested(BracketTournament::kNothingToPasteMessage);
        return;
    }
    Q_EMIT choicesTextChanged();
}

void BracketScreenState::shuffleEntries() {
    _bracket.shuffleEntries();
    Q_EMIT choicesTextChanged();
}

void BracketScreenState::startBracket() {
    const BracketStartResult result = _bracket.startBracket(MinigameClock::now());
    // A refused start only shows the reason; no analytics event and no change signal go out.
    if (!result.started) {
        Q_EMIT snackBarRequested(result.message);
        return;
    }
    // Logged after the start, so entrantCount reads the field as the tournament now holds it.
    detach(AnalyticsService::instance().logDecisionStarted(BracketTournament::kDecisionType,
                                                          entrantCount()),
           kTag);
    notify();
}

void BracketScreenState::pick(int side) {
    const auto match = _bracket.currentMatch();
    // While Fate's pick is pending a tap is ignored, so the two cannot both decide the same match.
    if (!match || _bracket.isResolving()) {
        return;
    }
    // Any side other than 0 counts as the right card.
    apply(_bracket.advance(side == 0 ? match->first : match->second, MinigameClock::now()));
}

void BracketScreenState::letFatePick() {
    if (_bracket.phase() != BracketPhase::battle) {
        return;
    }
    const auto ticket = _bracket.beginFatePick();
    if (!ticket) {
        return;
    }
    // Sent before the wait begins, so the page can show the resolving state during it.
    notify();
    // A pick from before a reset or restart carries a stale ticket and does nothing.
    QTimer::singleShot(BracketTournament::kFatePickDelayMs, this, [this, ticket = *ticket] {
        // Completing a pick can end the resolving state even when the result is ignored. Comparing
        // before and after lets that change reach the page without running the sounds and logging
        // in apply.
        const bool wasResolving = _bracket.isResolving();
        const BracketAdvanceResult result = _bracket.completeFatePick(ticket, MinigameClock::now());
        if (result.kind != BracketAdvance::ignored) {
            apply(result);
        } else if (wasResolving != _bracket.isResolving()) {
            notify();
        }
    });
}

void BracketScreenState::apply(const BracketAdvanceResult& result) {
    if (result.kind == BracketAdvance::ignored) {
        return;
    }
    // Plays for each result that counts, before the extra sound for a new round or a champion.
    detach(AudioService::instance().playBracketClash(), kTag);
    if (result.kind == BracketAdvance::champion) {
        detach(AnalyticsService::instance().logDecisionCompleted(
                   BracketTournament::kDecisionType, entrantCount(), result.elapsedMs),
               kTag);
        detach(HistoryService::instance().addEntry(BracketTournament::kDecisionType, result.winner,
                                                   _bracket.entrants()),
               kTag);
        // A counter instead of a flag: each champion gives a new value, so the page can react
        // again after a second tournament.
        ++_confettiTrigger;
        Q_EMIT confettiTriggerChanged();
        detach(AudioService::instance().playBracketChampion(), kTag);
    } else if (result.kind == BracketAdvance::nextRound) {
        detach(AudioService::instance().playBracketAdvance(), kTag);
    }
    // Comes last, when the tournament has already moved on, so the page reads the next match or
    // the champion.
    notify();
}

void BracketScreenState::notify() {
    Q_EMIT changed();
    // _viewKey only remembers the last key announced; the property itself is computed on each
    // read. A change within the same round and match leaves the key alone and sends only changed.
    const QString key = viewKey();
    if (key != _viewKey) {
        _viewKey = key;
        Q_EMIT viewKeyChanged();
    }
}

void BracketScreenState::reset() {
    _bracket.reset();
    // Announces the new key as well when the reset has switched the view.
    notify();
}

} // namespace velmora
