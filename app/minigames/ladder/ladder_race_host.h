#pragma once

#include "app/minigames/minigame_clock.h"
#include "app/tactile/gesture_strength.h"

#include <QCoroTask>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace velmora {

// Haptic pulses the race asks for.
enum class LadderHaptic { selectionClick, lightImpact, mediumImpact };

// What a race needs from the page that owns it: the die on the 3D table, the
// waits, the clock, the sounds, haptics and confetti, the history and the
// decision events. Tests answer it with a scripted die and instant waits.
class LadderRaceHost {
public:
    virtual ~LadderRaceHost() = default;

    // Throws one d6; the face 1 to 6. A failed throw fails the task (table not
    // mounted, still loading, disposed during the roll).
    virtual QCoro::Task<int> rollDie(GestureStrength gesture, bool reducedMotion) = 0;
    // The table is attached and its scene and die model are loaded.
    virtual bool isDieReady() const = 0;
    virtual QCoro::Task<void> pause(int milliseconds) = 0;
    virtual MinigameTime now() const = 0;

    // Pick-up of the die, points in -1..1 on both axes.
    virtual void beginPickup(QPointF point) = 0;
    virtual void movePickup(QPointF point) = 0;
    virtual void releasePickupForRoll() = 0;
    virtual void cancelPickup() = 0;

    virtual void playDiceRoll() = 0;
    virtual void playWinSound() = 0;
    virtual void playDuelHit() = 0;
    virtual void playConfetti() = 0;
    virtual void haptic(LadderHaptic kind) = 0;

    virtual void logStarted(const QString& type, int optionCount) = 0;
    virtual void logCompleted(const QString& type, int optionCount, qint64 elapsedMs) = 0;
    virtual void logAbandoned(const QString& stage, const QString& type, int optionCount) = 0;
    virtual void addHistory(const QString& type, const QString& result,
                            const QStringList& options) = 0;
    // A roll attempt failed: the debug line and the error.
    virtual void debugLine(const QString& line) = 0;

    // One state update is complete; the views rebuild from the race.
    virtual void raceChanged() = 0;
};

} // namespace velmora
