#pragma once

#include "app/dice/dice_roll_outcome.h"
#include "app/dice/dice_spec.h"

#include <QCoroTask>
#include <QDateTime>

namespace velmora {

// What a quest run needs from the screen that owns it: the 3D dice table,
// the pause between the two dice, the two timers, the clock and the sounds and
// confetti. The screen calls QuestRun::onBattleTimer and onToastTimer when its
// timers fire. Starting a timer replaces a pending one of the same kind.
class QuestRunHost {
public:
    virtual ~QuestRunHost() = default;

    // Throws the set on the dice table; a failed roll (table not mounted,
    // still loading, disposed) fails the task.
    virtual QCoro::Task<DiceRollOutcome> rollDice(DiceSpec spec) = 0;
    // Puts the set on the table at rest.
    virtual void showDice(const DiceSpec& spec) = 0;
    virtual QCoro::Task<void> pause(int milliseconds) = 0;

    virtual void startBattleTimer(int milliseconds) = 0;
    virtual void cancelBattleTimer() = 0;
    virtual void startToastTimer(int milliseconds) = 0;
    virtual void cancelToastTimer() = 0;

    virtual QDateTime now() const = 0;

    virtual void playDiceRoll() = 0;
    virtual void playWinSound() = 0;
    virtual void playDuelHit() = 0;
    virtual void playConfetti() = 0;

    // One state update is complete; the views rebuild from the run.
    virtual void runChanged() = 0;
};

} // namespace velmora
