#pragma once

#include "app/dice/dice_impact_event.h"
#include "app/minigames/ladder/ladder_die_press.h"
#include "app/minigames/ladder/ladder_race.h"
#include "app/minigames/ladder/ladder_race_host.h"
#include "app/tactile/seeded_random.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

namespace velmora {

// One lucky ladder page's race against Fate: the turn cycle (the player's
// throw, a pause, Fate's throw), the throws on the 3D die with their
// recovery, the rules applied roll by roll with momentum and swaps, the
// marker walk, the roll toast, the finish with its prize, history and
// analytics, and the presses on the die panel. Every asynchronous step
// re-checks after its wait that the race is neither disposed nor stale (the
// generation moved on), so a chain that outlived its round or its page stops
// without touching anything.
class LadderRacePlay : public QObject {
    Q_OBJECT

public:
    static inline const QString kDecisionType = QStringLiteral("lucky_ladder");
    static constexpr int kOptionCount = 24;
    static constexpr int kFatePauseMs = 520;
    static constexpr int kMomentumPauseMs = 420;
    static constexpr int kSwapPauseMs = 480;
    static constexpr int kStepMs = 92;
    static constexpr int kToastMs = 1600;
    static constexpr int kRetryMs = 90;
    static constexpr int kImpactGapMs = 120;
    static constexpr int kMaxImpactHaptics = 4;
    static constexpr double kMediumImpactSpeed = 25.0;

    static inline const QString kStartMessage = QStringLiteral("Race Fate to the top.");
    static inline const QString kChargingMessage = QStringLiteral("Charging the die launcher...");
    static inline const QString kStumbledMessage =
        QStringLiteral("The die rig stumbled. Tap to relaunch.");

    explicit LadderRacePlay(LadderRaceHost& host, std::int64_t seed = freshSeed(),
                            QObject* parent = nullptr);
    ~LadderRacePlay() override;

    const LadderRace& race() const { return _race; }
    int position(RaceActor actor) const { return _race.racer(actor).position; }
    // The rung where the board draws the racer's marker.
    int marker(RaceActor actor) const;
    int lastRoll() const { return _race.lastRoll(); }
    int generation() const { return _generation; }
    bool rolling() const { return _rolling; }
    bool finished() const { return _finished; }
    bool dieReady() const { return _dieReady; }
    // The table said it is ready, or the die reports ready itself.
    bool dieAvailable() const;
    bool reducedMotion() const { return _reducedMotion; }
    int burstTrigger() const { return _burstTrigger; }
    int impactHaptics() const { return _impactHaptics; }
    RaceActor turn() const { return _turn; }
    const QString& message() const { return _message; }
    const std::optional<QString>& toastText() const { return _toastText; }
    RaceActor toastActor() const { return _toastActor; }
    const std::optional<QString>& winnerName() const { return _winnerName; }
    const std::optional<QString>& prize() const { return _prize; }
    bool playerWon() const { return _winnerName == raceActorName(RaceActor::player); }
    const LadderDiePress& press() const { return _press; }
    bool isDisposed() const { return _disposed; }

    // A new race (the "New race" button, a tap after the finish); nothing
    // while a round runs.
    void start();
    // The die panel's tap: a new race after the finish, else a gentle round.
    void handleDieTap();
    // One round with the player's throw.
    void rollRound(const GestureStrength& throwStrength);

    void setDieReady(bool ready);
    void setReducedMotion(bool reduced) { _reducedMotion = reduced; }
    void setPanelSize(QSizeF size) { _panel = size; }

    void pointerDown(int pointerId, QPointF position, bool primaryButton);
    void pointerMove(int pointerId, QPointF position);
    void pointerUp(int pointerId, QPointF position);
    void pointerCancel(int pointerId);
    void onDieImpact(const DiceImpactEvent& event);

    // The page is closing: an unfinished race is logged as abandoned and every
    // chain still running stops at its next check.
    void dispose();

    static std::int64_t freshSeed();

private:
    QCoro::Task<void> runRound(GestureStrength throwStrength, int generation);
    QCoro::Task<std::optional<int>> rollDieOrRecover(int generation, GestureStrength gesture);
    QCoro::Task<bool> applyRoll(RaceActor actor, int face, int generation, int momentumDepth);
    QCoro::Task<bool> applySwap(LadderRollReport report, int generation);
    QCoro::Task<void> animateRacerPath(RaceActor actor, int generation, int to);
    QCoro::Task<void> clearToastLater(int serial);
    void showRollToast(RaceActor actor, int face);
    void finish(RaceActor actor);
    void clearPress();
    void changed();
    std::chrono::microseconds pressTime() const;
    static bool current(const QPointer<LadderRacePlay>& self, int generation);

    LadderRaceHost& _host;
    SeededRandom _random;
    LadderRace _race;
    LadderDiePress _press;
    QSizeF _panel;
    int _playerMarker = 0;
    int _fateMarker = 0;
    int _generation = 0;
    int _toastSerial = 0;
    bool _dieReady = false;
    bool _rolling = false;
    bool _finished = false;
    bool _reducedMotion = false;
    bool _disposed = false;
    int _burstTrigger = 0;
    int _impactHaptics = 0;
    MinigameTime _lastImpactHaptic{};
    RaceActor _turn = RaceActor::player;
    QString _message = kStartMessage;
    std::optional<QString> _toastText;
    RaceActor _toastActor = RaceActor::player;
    std::optional<QString> _winnerName;
    std::optional<QString> _prize;
    std::optional<MinigameTime> _startedAt;
};

} // namespace velmora
