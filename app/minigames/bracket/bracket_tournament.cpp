/*
 * Turns a text of choices into a knockout bracket and carries it, match by match, to one champion.
 * Set-up methods rewrite a single text, and starting parses that text into a shuffled list in
 * which neighbours meet. Winners collect in a second list that replaces the first when a round is
 * done, until a single name is left. A drawn winner takes the same path as a tapped one, with a
 * ticket linking the delayed draw to its request.
 */
#include "app/minigames/bracket/bracket_tournament.h"

#include "app/platform/errors.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace velmora {

BracketTournament::BracketTournament(std::int64_t seed) : _random(seed) {
    // The member defaults are already set here, so the first sample holds up to 8 names.
    _presetPool = BracketPreset::foods;
    _choicesText = sampleFromPool(BracketPreset::foods);
}

// Order and the first spelling survive: "Tea, tea,,Cake" gives Tea and Cake.
QStringList BracketTournament::parseOptions(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[\n,]"));
    QStringList options;
    QSet<QString> seen;
    for (const QString& piece : text.split(separators)) {
        const QString name = piece.trimmed();
        if (name.isEmpty()) {
            continue;
        }
        const QString key = name.toLower();
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        options.append(name);
    }
    return options;
}

void BracketTournament::editChoices(const QString& text) {
    _choicesText = text;
    _presetPool.reset();
}

// Shuffles the whole pool before cutting it, so any name can appear. A pool smaller than the
// target size simply gives fewer lines.
QString BracketTournament::sampleFromPool(BracketPreset pool) {
    QStringList names = bracketPresetPool(pool);
    shuffleInPlace(names, _random);
    return names.mid(0, _targetSize).join(QLatin1Char('\n'));
}

void BracketTournament::loadPreset(BracketPreset pool) {
    _presetPool = pool;
    _choicesText = sampleFromPool(pool);
}

void BracketTournament::setTargetSize(int size) {
    // The check comes before any assignment, so a refused size leaves both the size and the text
    // as they were.
    if (size != 4 && size != 8 && size != 16) {
        throw ArgumentError("size", "bracket size must be 4, 8 or 16");
    }
    _targetSize = size;
    // Typed text is not trimmed or filled to the new size; startBracket compares the counts later.
    if (_presetPool) {
        _choicesText = sampleFromPool(*_presetPool);
    }
}

bool BracketTournament::pasteOptions(const std::optional<QString>& clipboardText) {
    if (!clipboardText) {
        return false;
    }
    const QString trimmed = clipboardText->trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    // Letting go of the preset keeps a later size change or shuffle from replacing the pasted text
    // with a sample.
    _presetPool.reset();
    _choicesText = trimmed;
    return true;
}

void BracketTournament::shuffleEntries() {
    // With a preset the names themselves may change, not just their order. Typed choices go
    // through the parser, so the rewritten text also loses blanks and duplicates.
    if (_presetPool) {
        loadPreset(*_presetPool);
        return;
    }
    QStringList options = parseOptions();
    shuffleInPlace(options, _random);
    _choicesText = options.join(QLatin1Char('\n'));
}

BracketStartResult BracketTournament::startBracket(MinigameTime now) {
    QStringList options = parseOptions();
    // Counts are taken after duplicates are dropped. With a target of 8, three names give the
    // general message and five give "Need 8 choices for this bracket".
    if (options.size() < kMinimumChoices) {
        return {false, kTooFewChoicesMessage};
    }
    if (options.size() < _targetSize) {
        return {false, QStringLiteral("Need ") + QString::number(_targetSize) +
                           QStringLiteral(" choices for this bracket")};
    }
    // The cut comes before the shuffle, so with ten names and a target of 8 the last two never
    // play. State is replaced only from here on, which leaves a running bracket untouched by a
    // refused start.
    QStringList seeded = options.mid(0, _targetSize);
    shuffleInPlace(seeded, _random);
    _startedAt = now;
    _entrants = seeded;
    _currentRound = seeded;
    _nextRound.clear();
    _rounds = {seeded};
    _matchIndex = 0;
    _round = 1;
    _isResolving = false;
    _pendingFateTicket.reset();
    _champion.reset();
    _phase = BracketPhase::battle;
    return {true, {}};
}

BracketAdvanceResult BracketTournament::advance(const QString& winner, MinigameTime now) {
    if (_phase != BracketPhase::battle || _isResolving) {
        return {};
    }
    // A stale tap must not smuggle a name from another match into the bracket.
    const auto match = currentMatch();
    if (!match || (winner != match->first && winner != match->second)) {
        return {};
    }
    // Matches sit at indexes 0, 2, 4 and so on. In a round of 8 the index stops at 6, because 6 +
    // 2 is not below 8, and the round is over with four winners collected.
    _nextRound.append(winner);
    if (_matchIndex + 2 < _currentRound.size()) {
        _matchIndex += 2;
        return {BracketAdvance::nextMatch, winner, 0};
    }
    // One winner at the end of a round means it was the final. Sizes of 4, 8 and 16 halve evenly
    // down to this point, so nobody is left without an opponent.
    if (_nextRound.size() == 1) {
        const std::int64_t elapsed = _startedAt ? wholeMillisecondsBetween(*_startedAt, now) : 0;
        _startedAt.reset();
        _champion = winner;
        _rounds.append(QStringList{winner});
        _phase = BracketPhase::complete;
        return {BracketAdvance::champion, winner, elapsed};
    }
    // The winners must be copied to both lists before they are cleared. A bracket of 4 leaves
    // lists of 4, 2 and finally 1 name in the history.
    _currentRound = _nextRound;
    _rounds.append(_nextRound);
    _nextRound.clear();
    _matchIndex = 0;
    _round += 1;
    return {BracketAdvance::nextRound, winner, 0};
}

std::optional<std::uint64_t> BracketTournament::beginFatePick() {
    if (_isResolving) {
        return std::nullopt;
    }
    _isResolving = true;
    // Ticket numbers go on counting through resets and new starts, so an old ticket cannot equal a
    // newer one.
    _pendingFateTicket = _nextFateTicket++;
    return _pendingFateTicket;
}

BracketAdvanceResult BracketTournament::completeFatePick(std::uint64_t ticket, MinigameTime now) {
    // An empty pending ticket compares unequal to every number, so a second completion with the
    // same ticket is ignored too.
    if (_pendingFateTicket != ticket) {
        return {};
    }
    _pendingFateTicket.reset();
    // This has to be cleared before the call to advance, which ignores winners while a pick is
    // resolving.
    _isResolving = false;
    if (_phase != BracketPhase::battle) {
        return {};
    }
    const auto match = currentMatch();
    // A match exists throughout the battle phase, since the index moves only to another full pair
    // or back to 0.
    const QString picked = _random.nextBool() ? match->first : match->second;
    return advance(picked, now);
}

void BracketTournament::reset() {
    _phase = BracketPhase::setup;
    _currentRound.clear();
    _nextRound.clear();
    _rounds.clear();
    _isResolving = false;
    _pendingFateTicket.reset();
    _champion.reset();
    _startedAt.reset();
}

std::optional<QString> BracketTournament::abandonedStage() const {
    if (_phase != BracketPhase::battle || !_startedAt) {
        return std::nullopt;
    }
    return QStringLiteral("round_") + QString::number(_round);
}

std::optional<std::pair<QString, QString>> BracketTournament::currentMatch() const {
    if (_phase != BracketPhase::battle || _matchIndex + 1 >= _currentRound.size()) {
        return std::nullopt;
    }
    return std::make_pair(_currentRound.at(_matchIndex), _currentRound.at(_matchIndex + 1));
}

QList<QStringList> BracketTournament::visibleRounds() const {
    QList<QStringList> rounds = _rounds;
    if (_phase == BracketPhase::battle && !_nextRound.isEmpty()) {
        // During a battle the history holds as many lists as the round number, so the partial list
        // lands at the end. The insert works on a copy and leaves the history alone.
        rounds.insert(std::min<qsizetype>(_round, rounds.size()), _nextRound);
    }
    return rounds;
}

QString BracketTournament::battleHeading() const {
    // Two entrants make one match: index 4 in a round of 8 reads "Round 1 - Match 3 of 4".
    return QStringLiteral("Round ") + QString::number(_round) + QStringLiteral(" - Match ") +
           QString::number(matchNumber()) + QStringLiteral(" of ") +
           QString::number(_currentRound.size() / 2);
}

QString BracketTournament::shareDetail() const {
    // Counts the names that were seeded, not those typed: ten choices in a bracket of 8 give "8
    // choices battled".
    return QString::number(_entrants.size()) + QStringLiteral(" choices battled");
}

} // namespace velmora
