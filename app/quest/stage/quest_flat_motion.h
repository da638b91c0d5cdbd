#pragma once

#include <QString>

namespace velmora {

// Where a flat actor picture stands at animation value t: moved by the
// offset (logical pixels), then scaled about its centre, then faded.
struct QuestFlatActorPose {
    double offsetX = 0;
    double offsetY = 0;
    double scale = 1;
    double opacity = 1;
};

// The tweened motions of the flat stage: a lunge toward the opponent when the
// actor acts, a shake when hit, a hop on victory, a sink and fade on defeat.
namespace QuestFlatMotion {

enum class Situation { still, acting, hit, defeated, victorious };

Situation situationOf(const QString& moment, bool isHero);
// 520 ms when acting, 380 ms otherwise.
int durationMs(Situation situation);
QuestFlatActorPose pose(Situation situation, bool isHero, double t);
// Restarts the animation for every new moment or serial.
QString animationKey(const QString& assetKey, bool isHero, const QString& moment, int serial);

} // namespace QuestFlatMotion

} // namespace velmora
