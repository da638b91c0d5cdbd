/*
 * Pure mappings from values the caller passes in to the short texts and icon names of the race
 * page; nothing is stored, so the same arguments give the same text. The launch badge and its icon
 * come from separate functions, and both test holding before rolling, so a change to that order
 * has to be made in both.
 */
#include "app/minigames/ladder/ladder_race_labels.h"

#include <cmath>

namespace velmora {

QString LadderRaceLabels::turnBadge(RaceActor turn) {
    return turn == RaceActor::player ? QStringLiteral("YOU") : QStringLiteral("FATE");
}

QString LadderRaceLabels::launchBadge(bool dieAvailable, bool rolling, RaceActor turn,
                                      bool holding, double launchPower) {
    // An unavailable die outranks holding and rolling, so no power is shown for a throw that
    // cannot start.
    if (!dieAvailable) {
        return QStringLiteral("CHARGING");
    }
    // A launchPower of 0.456 becomes 45.6 and shows as POWER 46; the value is not clamped here.
    if (holding) {
        // std::round takes halves away from zero.
        return QStringLiteral("POWER ") +
               QString::number(static_cast<int>(std::round(launchPower * 100.0)));
    }
    if (rolling) {
        return turn == RaceActor::player ? QStringLiteral("YOU ROLL") : QStringLiteral("FATE ROLLS");
    }
    return QStringLiteral("TAP / FLICK");
}

QString LadderRaceLabels::launchBadgeIcon(bool rolling, bool holding) {
    if (holding) {
        return QStringLiteral("bolt");
    }
    return rolling ? QStringLiteral("motion_photos_on") : QStringLiteral("swipe_up");
}

QString LadderRaceLabels::rewardHeadline(bool playerWon) {
    return playerWon ? QStringLiteral("You reached the top") : QStringLiteral("Fate reached the top");
}

QString LadderRaceLabels::shareResult(bool playerWon) {
    return playerWon ? QStringLiteral("You won!") : QStringLiteral("Fate won");
}

QString LadderRaceLabels::shareStatistic(int playerRolls, int fateRolls) {
    return QStringLiteral("Your rolls %1 · Fate rolls %2").arg(playerRolls).arg(fateRolls);
}

QString LadderRaceLabels::diePanelName(bool finished) {
    return finished ? QStringLiteral("Start a new Lucky Ladder race")
                    : QStringLiteral("Roll the Lucky Ladder die — tap or flick");
}

} // namespace velmora
