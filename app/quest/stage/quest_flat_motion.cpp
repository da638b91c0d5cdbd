/*
 * Maps a moment and a side to one situation, and that to a pose by closed formulas over t from 0
 * to 1. No state is held, so a caller can ask for any t in any order. Acting, hit and victory end
 * back at the resting pose, while defeat ends displaced and faded.
 */
#include "app/quest/stage/quest_flat_motion.h"

#include <cmath>
#include <numbers>

namespace velmora::QuestFlatMotion {

// A moment of the other side, or an unknown text, leaves the actor still: "hero_attack" gives
// acting for the hero and still for the villain.
Situation situationOf(const QString& moment, bool isHero) {
    if (isHero) {
        if (moment == QLatin1String("hero_attack") || moment == QLatin1String("hero_spell") ||
            moment == QLatin1String("hero_miss")) {
            return Situation::acting;
        }
        if (moment == QLatin1String("hero_hit")) {
            return Situation::hit;
        }
        if (moment == QLatin1String("hero_defeat")) {
            return Situation::defeated;
        }
        if (moment == QLatin1String("hero_victory")) {
            return Situation::victorious;
        }
        return Situation::still;
    }
    if (moment == QLatin1String("villain_attack") || moment == QLatin1String("villain_miss")) {
        return Situation::acting;
    }
    if (moment == QLatin1String("villain_hit")) {
        return Situation::hit;
    }
    if (moment == QLatin1String("villain_defeat")) {
        return Situation::defeated;
    }
    return Situation::still;
}

int durationMs(Situation situation) { return situation == Situation::acting ? 520 : 380; }

QuestFlatActorPose pose(Situation situation, bool isHero, double t) {
    constexpr double pi = std::numbers::pi;
    // Half a sine wave: at t = 0.5 the hero is 22 to the right at scale 1.08, the villain 22 to
    // the left.
    const double lunge = situation == Situation::acting ? std::sin(pi * t) : 0.0;
    // Five half waves that die out: at t = 0.1 the sine is 1 and the offset 0.9 * 8 = 7.2.
    const double shake = situation == Situation::hit ? std::sin(5 * pi * t) * (1 - t) : 0.0;
    const double hop = situation == Situation::victorious ? std::sin(pi * t) : 0.0;
    QuestFlatActorPose p;
    p.offsetX = lunge * 22 * (isHero ? 1 : -1) + shake * 8;
    p.offsetY = -12 * hop + (situation == Situation::defeated ? 18 * t : 0.0);
    p.scale = 1 + 0.08 * lunge + 0.1 * hop;
    p.opacity = situation == Situation::defeated ? 1 - 0.55 * t : 1.0;
    return p;
}

QString animationKey(const QString& assetKey, bool isHero, const QString& moment, int serial) {
    return QStringLiteral("%1-%2-%3-%4")
        .arg(assetKey, isHero ? QStringLiteral("true") : QStringLiteral("false"), moment)
        .arg(serial);
}

} // namespace velmora::QuestFlatMotion
