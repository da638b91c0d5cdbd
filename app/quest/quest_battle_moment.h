#pragma once

#include <QString>

namespace velmora {

// What the battle stage acts out. Each moment names the side that acts or,
// for the two hit moments, the side that is hit.
enum class QuestBattleMoment {
    idle,
    heroAttack,
    heroSpell,
    heroMiss,
    heroTalk,
    villainAttack,
    villainMiss,
    heroHit,
    villainHit,
    heroVictory,
    villainDefeat,
    heroDefeat,
};

// The stage's text for the moment: "idle", "hero_attack", "villain_hit", ...
QString questBattleMomentName(QuestBattleMoment moment);

} // namespace velmora
