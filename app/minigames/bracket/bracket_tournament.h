#pragma once

#include "app/minigames/bracket/bracket_phase.h"
#include "app/minigames/bracket/bracket_preset.h"
#include "app/minigames/minigame_clock.h"
#include "app/tactile/seeded_shuffle.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>

namespace velmora {

// What a start attempt did: either the bracket is running, or `message` is the
// snack-bar text that explains why not.
struct BracketStartResult {
    bool started = false;
    QString message;
};

// How an advance moved the bracket; the screen maps it to sounds, confetti,
// history and analytics.
enum class BracketAdvance { ignored, nextMatch, nextRound, champion };

struct BracketAdvanceResult {
    BracketAdvance kind = BracketAdvance::ignored;
    // The name that won the match (empty when ignored).
    QString winner;
    // Set with `champion`: whole milliseconds since the start (0 without one).
    std::int64_t elapsedMs = 0;
};

// Single-elimination tournament over 4, 8 or 16 of the user's choices: the
// choices text and its presets, seeding, match order, Fate's pick and the
// champion. Pure state; the screen owns the text box, timers, sounds and
// service calls and passes `now` in.
class BracketTournament {
public:
    static inline const QString kDecisionType = QStringLiteral("bracket");
    static constexpr int kFatePickDelayMs = 650;
    static constexpr int kMinimumChoices = 4;
    static constexpr int kDefaultTargetSize = 8;
    static inline const QString kTooFewChoicesMessage = QStringLiteral("Add at least 4 choices");
    static inline const QString kNothingToPasteMessage =
        QStringLiteral("Nothing to paste from clipboard");

    // Starts in set-up with a sample of eight foods in the choices box.
    explicit BracketTournament(std::int64_t seed = freshSeed());

    // Choices: split at line feeds and commas, trimmed, empties dropped, and
    // a name kept only when its lower-case form was not seen before.
    static QStringList parseOptions(const QString& text);
    QStringList parseOptions() const { return parseOptions(_choicesText); }

    const QString& choicesText() const { return _choicesText; }
    // The user's own typing: the box keeps the text and the preset is let go.
    void editChoices(const QString& text);

    // `targetSize` random names of the pool, one per line.
    QString sampleFromPool(BracketPreset pool);
    void loadPreset(BracketPreset pool);
    // 4, 8 or 16 (ArgumentError otherwise); with a preset active the box gets
    // a new sample, also when the size is unchanged.
    void setTargetSize(int size);
    // The clipboard's plain text; false when it is missing or blank (the
    // screen then shows kNothingToPasteMessage and the text stays).
    bool pasteOptions(const std::optional<QString>& clipboardText);
    // Resamples the preset, or shuffles the typed choices one per line.
    void shuffleEntries();

    BracketStartResult startBracket(MinigameTime now);
    // The winner of the current match. Ignored outside a battle, while Fate
    // decides, and for a name that is not one of the two contenders.
    BracketAdvanceResult advance(const QString& winner, MinigameTime now);

    // Fate's pick is two-step around the screen's 650 ms wait. The begin step
    // returns a ticket (none while Fate is already deciding); completing with
    // it draws the winner when the bracket is still in battle. A ticket from
    // before a reset or a new start is stale and changes nothing.
    std::optional<std::uint64_t> beginFatePick();
    BracketAdvanceResult completeFatePick(std::uint64_t ticket, MinigameTime now);

    // Back to set-up; the choices, preset, size and entrants stay.
    void reset();

    // "round_<n>" when leaving now abandons a running bracket, else none.
    std::optional<QString> abandonedStage() const;

    BracketPhase phase() const { return _phase; }
    int targetSize() const { return _targetSize; }
    int round() const { return _round; }
    int matchIndex() const { return _matchIndex; }
    bool isResolving() const { return _isResolving; }
    const std::optional<MinigameTime>& startedAt() const { return _startedAt; }
    const QStringList& entrants() const { return _entrants; }
    const QStringList& currentRound() const { return _currentRound; }
    const QStringList& nextRound() const { return _nextRound; }
    const QList<QStringList>& rounds() const { return _rounds; }
    const std::optional<BracketPreset>& presetPool() const { return _presetPool; }
    const std::optional<QString>& champion() const { return _champion; }
    // The two contenders of the current match; none outside a battle.
    std::optional<std::pair<QString, QString>> currentMatch() const;

    // The rounds the map draws: every round so far and, during a battle, the
    // winners of the running round in the next column as they are decided.
    QList<QStringList> visibleRounds() const;
    int matchNumber() const { return _matchIndex / 2 + 1; }
    // "Round <r> - Match <m> of <n>".
    QString battleHeading() const;
    // "<n> choices battled".
    QString shareDetail() const;
    // The battle view tightens its paddings below this available height.
    static constexpr double kCompactBattleHeight = 720;
    static bool isCompactBattle(double availableHeight) {
        return availableHeight < kCompactBattleHeight;
    }

private:
    SeededRandom _random;
    QString _choicesText;
    BracketPhase _phase = BracketPhase::setup;
    int _targetSize = kDefaultTargetSize;
    int _round = 1;
    int _matchIndex = 0;
    bool _isResolving = false;
    std::optional<MinigameTime> _startedAt;
    QStringList _entrants;
    QStringList _currentRound;
    QStringList _nextRound;
    QList<QStringList> _rounds;
    std::optional<BracketPreset> _presetPool;
    std::optional<QString> _champion;
    std::optional<std::uint64_t> _pendingFateTicket;
    std::uint64_t _nextFateTicket = 1;
};

} // namespace velmora
