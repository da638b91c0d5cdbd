#pragma once

#include "app/quest/stage/quest_stage_actor.h"

#include <QString>

#include <optional>

namespace velmora {

// What the battle stage is asked to show: both actors and the moment, with
// the serial the host raises on every moment change.
struct QuestStageDescription {
    QuestRoll3dActor hero;
    QuestRoll3dActor villain;
    QString moment = QStringLiteral("idle");
    int momentSerial = 0;
    // Display options; the battle card passes true and false.
    bool firstFlag = true;
    bool secondFlag = false;
};

// How the battle stage acts out a moment: the clip each actor plays, who
// lunges and how far, and which painted cue runs. Moments are plain texts
// ("hero_attack", "villain_hit", ...); any other text is a rest moment.
namespace QuestStageMoments {

QString clipFor(const QString& moment, const QString& actorKey, bool isHero);
bool isHeroActionMoment(const QString& moment);
bool isVillainActionMoment(const QString& moment);
// 0.42 for a spell, 0.22 for a miss, 1 otherwise.
double attackStrengthFor(const QString& moment);
bool showsStrikeCue(const QString& moment);
// The impact cue: true for "hero_hit", false for "villain_hit", none otherwise.
std::optional<bool> impactAtHero(const QString& moment);
// Changes whenever the actors must be loaded again; the serial is part of it.
QString sceneLoadKey(const QuestStageDescription& description);

// Clips played once, stretched to a fixed time; the rest loop.
bool isOneShotClip(const QString& clip);
// Seconds a one-shot clip lasts (0 for looping clips).
double oneShotDurationFor(const QString& clip);

} // namespace QuestStageMoments

} // namespace velmora
