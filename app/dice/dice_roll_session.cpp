/*
 * Keeps the rules and wording of a dice game apart from any drawing or timing. requestRoll() opens
 * a throw and clears the old result; applyResult() closes it, moves the craps state on or
 * evaluates the cee-lo hand, and updates the counters. The text getters derive their words from
 * that state at each call, and check rolling first, then the missing result, then the hand, then
 * the plain total. A game that has ended stays readable until the next throw starts a new one.
 */
#include "app/dice/dice_roll_session.h"

#include <QStringList>

#include <algorithm>

namespace velmora {

namespace {

// Faces 3 and 5 with " + " give "3 + 5"; an empty list gives an empty string.
QString joined(const QList<int>& faces, const QString& separator) {
    QStringList parts;
    for (const int face : faces) {
        parts << QString::number(face);
    }
    return parts.join(separator);
}

QString finishTitle(DiceFinish finish) {
    return finish == DiceFinish::classicWhite ? QStringLiteral("Classic white")
                                              : QStringLiteral("Theme color");
}

} // namespace

// An id that names no known room, an empty one included, is replaced here by the mode's default,
// so later lookups start from a known id. The set also passes through the mode, which may have its
// own.
DiceRollSession::DiceRollSession(DiceGameMode mode, const std::optional<DiceSpec>& spec,
                                 const QString& environmentId, DiceFinish finish)
    : _mode(mode), _spec(diceSpecForMode(mode, spec)),
      _environmentId(findDiceRoom(environmentId) ? environmentId : defaultRoomForMode(mode).id),
      _finish(finish) {}

// Looks the room up by id at each call, with the mode's default as a fallback, so there is always
// a room to refer to.
const DiceEnvironment& DiceRollSession::environment() const {
    const DiceEnvironment* room = findDiceRoom(_environmentId);
    return room ? *room : defaultRoomForMode(_mode);
}

QString DiceRollSession::noDiceMessage() {
    return QStringLiteral("This dice set has no dice. Add at least one die to roll.");
}

// Only a lack of dice is refused with words. Being not ready or in flight is left to canRoll().
std::optional<QString> DiceRollSession::refusal() const {
    if (_spec.dieCount() < 1) {
        return noDiceMessage();
    }
    return std::nullopt;
}

// Returns false and changes nothing when no throw is allowed. On true the session is rolling, and
// the caller must see to it that a result or rollFailed() follows.
bool DiceRollSession::requestRoll(const GestureStrength& stroke) {
    if (!canRoll()) {
        return false;
    }
    // A new game starts with its first throw and not when the last one ends, so the verdict stays
    // on show in between. During a craps game this is skipped, and the state built up by earlier
    // throws is kept.
    if (isGame() && !_gameInProgress) {
        beginNewGame();
    }
    _rolling = true;
    _lastStrength = stroke.normalized;
    ++_rollsStarted;
    clearResult();
    // Needed apart from clearResult(), which leaves the hand alone; an old hand would otherwise
    // still be shown in the status during the new throw.
    _ceeLo.reset();
    return true;
}

// Craps always restarts at the come-out.
void DiceRollSession::beginNewGame() {
    _gameInProgress = true;
    _craps = CrapsGameState::comeOut();
    _ceeLo.reset();
    clearResult();
}

// Clears total, outcome and celebration, but neither the hand nor the craps state, which have
// their own moments of reset.
void DiceRollSession::clearResult() {
    _lastTotal.reset();
    _lastOutcome.reset();
    _celebration.reset();
}

// Takes an outcome the caller has already checked against the set. The hand is evaluated before
// the celebration and the history text, because both are built from it.
DiceRollSession::Result DiceRollSession::applyResult(const DiceRollOutcome& outcome) {
    if (_mode == DiceGameMode::craps) {
        _craps = _craps.roll(outcome);
    }
    _ceeLo.reset();
    // A hand needs exactly three faces; with another number there is none, and the texts fall back
    // to the total.
    if (_mode == DiceGameMode::ceeLo && outcome.faces().size() == 3) {
        _ceeLo = CeeLoRoll::evaluate(outcome.faces());
    }
    // Custom rolls are never resolved. In cee-lo the hand itself decides whether the game ends; a
    // hand that does not end it leaves the game in progress, so the next throw belongs to the same
    // game.
    const bool resolved = (_mode == DiceGameMode::ceeLo && _ceeLo && _ceeLo->endsGame()) ||
                          (_mode == DiceGameMode::craps && _craps.isResolved());
    _celebration = celebrationFor(_spec, outcome, _ceeLo);
    _rolling = false;
    _lastTotal = outcome.total();
    _lastOutcome = outcome;
    if (resolved) {
        _gameInProgress = false;
    }
    ++_results;
    // Counted in addition to the result above, not in place of it.
    if (_ceeLo && _ceeLo->kind() == CeeLoRollKind::instantWin) {
        ++_instantWins;
    }
    return {historyText(_spec, outcome, _ceeLo), resolved, _celebration.has_value()};
}

// Room and finish are taken over in every case. Only a different set clears the result; with the
// same dice the last throw stays on show under the new look.
DiceRollSession::SetChange DiceRollSession::applySelection(const DiceSetupSelection& selection) {
    chooseRoom(selection.environmentId);
    _finish = selection.finish;
    if (selection.spec == _spec) {
        return SetChange::lookOnly;
    }
    _spec = selection.spec;
    clearResult();
    return SetChange::replaced;
}

void DiceRollSession::chooseRoom(const QString& id) {
    // An unknown id is ignored, so the current room remains.
    if (findDiceRoom(id)) {
        _environmentId = id;
    }
}

// A hand gives its name and the faces, ending for example in "(4-5-6)". Otherwise faces 3 and 5
// give "3 + 5 = 8" with the set's label in brackets.
QString DiceRollSession::historyText(const DiceSpec& spec, const DiceRollOutcome& outcome,
                                     const std::optional<CeeLoRoll>& hand) {
    if (hand) {
        return QStringLiteral("%1 (%2)").arg(hand->heroText(), joined(outcome.faces(), QStringLiteral("-")));
    }
    return QStringLiteral("%1 = %2 (%3)")
        .arg(joined(outcome.faces(), QStringLiteral(" + ")))
        .arg(outcome.total())
        .arg(spec.label());
}

// Picks at most one banner, in this order: a winning or triple hand, equal faces, the top face of
// a single die. Empty means nothing to celebrate.
std::optional<QString> DiceRollSession::celebrationFor(const DiceSpec& spec, const DiceRollOutcome& outcome,
                                                       const std::optional<CeeLoRoll>& hand) {
    if (hand && (hand->kind() == CeeLoRollKind::instantWin || hand->kind() == CeeLoRollKind::triple)) {
        return hand->bannerText();
    }
    const QList<int>& faces = outcome.faces();
    // The size test matters: a single die would always match itself, and an empty list would pass
    // all_of as well.
    if (faces.size() > 1 && std::all_of(faces.begin(), faces.end(), [&](int f) { return f == faces.first(); })) {
        return spec.isHomogeneous() ? QStringLiteral("MATCHING DICE!") : QStringLiteral("MATCHED FACES!");
    }
    // For one die the highest total is its top face, so a d20 showing 20 qualifies and 19 does
    // not. Several dice at their maximum get no such banner.
    if (spec.dieCount() == 1 && faces.size() == 1 && faces.first() == spec.maxTotal()) {
        return QStringLiteral("MAX ROLL!");
    }
    return std::nullopt;
}

QString DiceRollSession::eyebrow() const {
    if (_rolling) {
        return QStringLiteral("ROLLING");
    }
    if (!hasResult()) {
        return QStringLiteral("READY TO THROW");
    }
    if (_ceeLo) {
        return _ceeLo->bannerText();
    }
    // Without a banner of its own the result gets the neutral line.
    return _celebration.value_or(QStringLiteral("YOU ROLLED"));
}

QString DiceRollSession::heroText() const {
    if (_rolling) {
        return QStringLiteral("Rolling...");
    }
    if (!hasResult()) {
        return {};
    }
    // A hand is named by its text; its total has no meaning in cee-lo.
    return _ceeLo ? _ceeLo->heroText() : QString::number(*_lastTotal);
}

QString DiceRollSession::detailText() const {
    if (_rolling) {
        return {};
    }
    if (!hasResult() || !_lastOutcome) {
        return QStringLiteral("Grab the die and throw it.");
    }
    if (_ceeLo) {
        return _ceeLo->description();
    }
    return QStringLiteral("%1 = %2").arg(joined(_lastOutcome->faces(), QStringLiteral(" + "))).arg(*_lastTotal);
}

// Between games the button offers a start, during one it offers a throw. Rolling comes first,
// since the game is already in progress by then.
QString DiceRollSession::rollButtonLabel() const {
    if (_rolling) {
        return QStringLiteral("IN FLIGHT");
    }
    if (isGame() && !_gameInProgress) {
        return QStringLiteral("START ") + profile().title;
    }
    if (_spec.dieCount() == 1) {
        return QStringLiteral("ROLL d%1").arg(sides(_spec.dice().first()));
    }
    return QStringLiteral("ROLL ") + _spec.label();
}

// The number of dice serves as the lowest total, one per die: two d6 show a range of 2 to 12.
QString DiceRollSession::setCardText() const {
    return QStringLiteral("SET  %1  \u00B7  RANGE %2\u2013%3")
        .arg(_spec.label().toUpper())
        .arg(_spec.dieCount())
        .arg(_spec.maxTotal());
}

QString DiceRollSession::statusTitle() const {
    if (_mode == DiceGameMode::craps) {
        return _craps.title();
    }
    // Before the first throw, and again while one is in flight, there is no hand, so the prompt is
    // shown.
    return _ceeLo ? _ceeLo->bannerText() : QStringLiteral("Throw three dice");
}

QString DiceRollSession::statusDescription() const {
    if (_mode == DiceGameMode::craps) {
        return _craps.detail();
    }
    return _ceeLo ? _ceeLo->description()
                  : QStringLiteral("4-5-6 wins, 1-2-3 loses, triples and pair-points make a hand.");
}

// Craps is settled in the first switch, where each verdict returns. The rest reads the hand, and
// without one the signal is neutral.
DiceSignal DiceRollSession::statusSignal() const {
    if (_mode == DiceGameMode::craps) {
        switch (_craps.verdict()) {
        case DiceGameVerdict::win:
            return DiceSignal::win;
        case DiceGameVerdict::loss:
            return DiceSignal::loss;
        case DiceGameVerdict::unresolved:
            return DiceSignal::accent;
        }
    }
    if (!_ceeLo) {
        return DiceSignal::accent;
    }
    switch (_ceeLo->kind()) {
    case CeeLoRollKind::instantWin:
    case CeeLoRollKind::triple:
    // A point is signalled like a win; among the hands only a reroll stays neutral.
    case CeeLoRollKind::point:
        return DiceSignal::win;
    case CeeLoRollKind::instantLoss:
        return DiceSignal::loss;
    case CeeLoRollKind::reroll:
        break;
    }
    return DiceSignal::accent;
}

QString DiceRollSession::subtitle() const {
    const DiceEnvironment& room = environment();
    // The three strings are filled in by one call, so a percent sign inside a room name is not
    // taken for a placeholder.
    return QStringLiteral("%1  %2  \u2022  %3").arg(room.emoji, room.name.toUpper(), finishTitle(_finish).toUpper());
}

QString DiceRollSession::arenaBadge() const {
    return _spec.label().toUpper() +
           (_rolling ? QStringLiteral("  \u2022  IN FLIGHT") : QStringLiteral("  \u2022  ARMED"));
}

QString DiceRollSession::arenaHint() {
    return QStringLiteral("GRAB + TOSS  \u2022  RIGHT-DRAG ORBITS  \u2022  SCROLL ZOOMS");
}

// One sentence for a screen reader, empty while there is nothing to tell. Faces 3 and 5 in a
// custom roll read "Rolled 3 + 5 = 8".
QString DiceRollSession::announcement() const {
    if (!hasResult()) {
        return {};
    }
    if (_ceeLo) {
        return _ceeLo->bannerText() + QStringLiteral(": ") + _ceeLo->shareText();
    }
    QString text = QStringLiteral("Rolled %1").arg(detailText());
    // In craps the state of the game takes precedence, so a banner for matching dice is not read
    // out there.
    if (_mode == DiceGameMode::craps) {
        text += QStringLiteral(". ") + _craps.title();
    } else if (_celebration) {
        text += QStringLiteral(". ") + *_celebration;
    }
    return text;
}

// The order is the order on screen. The texts describe the ranking only; hands are judged by
// CeeLoRoll, so a change there needs one here.
QList<std::pair<QString, QString>> DiceRollSession::ceeLoRuleRows() {
    return {
        {QStringLiteral("4 \u00B7 5 \u00B7 6"), QStringLiteral("Instant win \u2014 the highest hand.")},
        {QStringLiteral("TRIPLES"), QStringLiteral("Beat every point; higher triples beat lower triples.")},
        {QStringLiteral("PAIR + 1"), QStringLiteral("The unmatched die becomes your point.")},
        {QStringLiteral("1 \u00B7 2 \u00B7 3"), QStringLiteral("Instant loss \u2014 the lowest hand.")},
        {QStringLiteral("ANYTHING ELSE"), QStringLiteral("No score. Roll all three dice again.")},
    };
}

QString DiceRollSession::ceeLoRulesNote() {
    return QStringLiteral("Cee-lo has many regional house rules. Velmora uses this clear classic ranking and "
                          "does not handle wagers.");
}

QString DiceRollSession::shareResult() const {
    if (_ceeLo) {
        return _ceeLo->shareText();
    }
    // Empty rather than "0" when there is no total.
    return _lastTotal ? QString::number(*_lastTotal) : QString();
}

QString DiceRollSession::shareDetail() const {
    if (_mode == DiceGameMode::ceeLo) {
        return _ceeLo ? _ceeLo->description() : QStringLiteral("Three-dice street classic");
    }
    // With a single die the face equals the total that shareResult() already gives, so only the
    // label is shown.
    if (_lastOutcome && _lastOutcome->faces().size() > 1) {
        return _spec.label() + QStringLiteral(" \u00B7 ") + joined(_lastOutcome->faces(), QStringLiteral(" + "));
    }
    return _spec.label();
}

} // namespace velmora
