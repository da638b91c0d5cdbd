#pragma once

#include "app/minigames/ladder/ladder_race_actor.h"

#include <QString>

namespace velmora {

// The fixed texts the race page shows for the race's state.
class LadderRaceLabels {
public:
    LadderRaceLabels() = delete;

    // "YOU" or "FATE".
    static QString turnBadge(RaceActor turn);
    // CHARGING, POWER <n>, YOU ROLL / FATE ROLLS or TAP / FLICK.
    static QString launchBadge(bool dieAvailable, bool rolling, RaceActor turn, bool holding,
                               double launchPower);
    // A Material icon name: bolt while held, motion while rolling, else a swipe.
    static QString launchBadgeIcon(bool rolling, bool holding);
    // "You reached the top" or "Fate reached the top".
    static QString rewardHeadline(bool playerWon);
    // "You won!" or "Fate won".
    static QString shareResult(bool playerWon);
    static QString shareStatistic(int playerRolls, int fateRolls);
    // The die panel's accessible name.
    static QString diePanelName(bool finished);
    static QString title() { return QStringLiteral("Lucky Ladder"); }
    static QString shareLabel() { return QStringLiteral("SHARE"); }
};

} // namespace velmora
