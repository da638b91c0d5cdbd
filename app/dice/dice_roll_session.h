#pragma once

#include "app/dice/cee_lo_roll.h"
#include "app/dice/craps_game_state.h"
#include "app/dice/dice_environment.h"
#include "app/dice/dice_finish.h"
#include "app/dice/dice_game_mode.h"
#include "app/dice/dice_roll_outcome.h"
#include "app/dice/dice_setup_composer.h"
#include "app/dice/dice_spec.h"
#include "app/tactile/gesture_strength.h"

#include <QString>

#include <optional>
#include <utility>

namespace velmora {

// How the status card and the verdict are coloured.
enum class DiceSignal { accent, win, loss };

// The dice roll screen's decisions, without any view: the set, room and
// finish; the flow of a roll (refused while loading, in flight or without
// dice); craps and cee-lo games across rolls with their verdicts; the
// celebration; the history text; and every text of the command deck, the
// arena badge and the share card.
class DiceRollSession {
public:
    static constexpr quint32 kWinColor = 0xFFB2FF59;
    static constexpr quint32 kLossColor = 0xFFFF5252;

    DiceRollSession(DiceGameMode mode, const std::optional<DiceSpec>& spec,
                    const QString& environmentId, DiceFinish finish);

    DiceGameMode mode() const { return _mode; }
    bool isGame() const { return _mode != DiceGameMode::custom; }
    const DiceGameModeProfile& profile() const { return diceGameModeProfile(_mode); }
    const DiceSpec& spec() const { return _spec; }
    const DiceEnvironment& environment() const;
    DiceFinish finish() const { return _finish; }

    bool isReady() const { return _ready; }
    bool isRolling() const { return _rolling; }
    bool gameInProgress() const { return _gameInProgress; }
    void setReady(bool ready) { _ready = ready; }
    // The stage stopped (or started) rolling.
    void setRolling(bool rolling) { _rolling = rolling; }

    // Why a roll cannot be thrown at all: a set without dice.
    std::optional<QString> refusal() const;
    static QString noDiceMessage();
    bool canRoll() const { return _ready && !_rolling && !refusal(); }

    // Begins a new game first when a game mode has none in progress; then the
    // throw is in flight. False (and nothing changes) when it cannot roll.
    bool requestRoll(const GestureStrength& stroke);
    // The stage refused the throw: it ends quietly.
    void rollFailed() { _rolling = false; }

    struct Result {
        QString historyText;
        bool resolvedGame = false;
        bool celebrate = false;
    };
    Result applyResult(const DiceRollOutcome& outcome);

    enum class SetChange { lookOnly, replaced };
    // A selection from the set-up page: the same set keeps the shown result.
    SetChange applySelection(const DiceSetupSelection& selection);
    // An unknown id changes nothing.
    void chooseRoom(const QString& id);

    const std::optional<int>& lastTotal() const { return _lastTotal; }
    bool hasResult() const { return _lastTotal.has_value(); }
    const std::optional<DiceRollOutcome>& lastOutcome() const { return _lastOutcome; }
    const CrapsGameState& craps() const { return _craps; }
    const std::optional<CeeLoRoll>& ceeLo() const { return _ceeLo; }
    const std::optional<QString>& celebration() const { return _celebration; }
    int resultsSoFar() const { return _results; }
    int instantWins() const { return _instantWins; }
    int rollsStarted() const { return _rollsStarted; }
    double lastStrength() const { return _lastStrength; }

    // "3 + 4 = 7 (2d6)", "17 = 17 (1d20)", or "POINT 5 (2-5-2)" for a hand.
    static QString historyText(const DiceSpec& spec, const DiceRollOutcome& outcome,
                               const std::optional<CeeLoRoll>& hand);
    static std::optional<QString> celebrationFor(const DiceSpec& spec, const DiceRollOutcome& outcome,
                                                 const std::optional<CeeLoRoll>& hand);

    // Command deck.
    QString eyebrow() const;
    // "Rolling...", the hand's hero text or the total; empty before a result.
    QString heroText() const;
    QString detailText() const;
    QString rollButtonLabel() const;
    // "SET  2D6  ·  RANGE 2–12".
    QString setCardText() const;
    QString statusTitle() const;
    QString statusDescription() const;
    DiceSignal statusSignal() const;
    // The room, its name and the finish under the title.
    QString subtitle() const;
    // "2D6  •  ARMED" or "…  •  IN FLIGHT".
    QString arenaBadge() const;
    static QString arenaHint();
    // The one line a screen reader hears for a result.
    QString announcement() const;

    // The rules sheet's rows (hand, what it does) and its closing note.
    static QList<std::pair<QString, QString>> ceeLoRuleRows();
    static QString ceeLoRulesNote();

    // Share card.
    bool shareVisible() const { return hasResult() && !_rolling; }
    QString shareResult() const;
    QString shareDetail() const;

private:
    void beginNewGame();
    void clearResult();

    DiceGameMode _mode;
    DiceSpec _spec;
    QString _environmentId;
    DiceFinish _finish;
    bool _ready = false;
    bool _rolling = false;
    bool _gameInProgress = false;
    std::optional<int> _lastTotal;
    std::optional<DiceRollOutcome> _lastOutcome;
    CrapsGameState _craps = CrapsGameState::comeOut();
    std::optional<CeeLoRoll> _ceeLo;
    std::optional<QString> _celebration;
    int _results = 0;
    int _instantWins = 0;
    int _rollsStarted = 0;
    double _lastStrength = 0.0;
};

} // namespace velmora
