/*
 * Turns the bound inputs into the pose, timing and picture that QML reads. Nothing is cached: each
 * read works out its value from the inputs again, and one shared change signal makes bindings read
 * every derived value anew.
 */
#include "app/quest/stage/quest_flat_actor_state.h"

#include "app/quest/stage/quest_actor_source.h"
#include "app/quest/stage/quest_flat_motion.h"

namespace velmora {

namespace {

QuestFlatActorPose poseOf(const QString& moment, bool isHero, double t) {
    return QuestFlatMotion::pose(QuestFlatMotion::situationOf(moment, isHero), isHero, t);
}

} // namespace

QString QuestFlatActorState::animationKey() const {
    return QuestFlatMotion::animationKey(_assetKey, _isHero, _moment, _serial);
}

int QuestFlatActorState::durationMs() const {
    return QuestFlatMotion::durationMs(QuestFlatMotion::situationOf(_moment, _isHero));
}

// Each getter computes a full pose and takes one field, so the four agree as long as the inputs
// don't change between reads.
double QuestFlatActorState::offsetX() const { return poseOf(_moment, _isHero, _progress).offsetX; }
double QuestFlatActorState::offsetY() const { return poseOf(_moment, _isHero, _progress).offsetY; }
double QuestFlatActorState::scale() const { return poseOf(_moment, _isHero, _progress).scale; }
double QuestFlatActorState::opacity() const { return poseOf(_moment, _isHero, _progress).opacity; }

QString QuestFlatActorState::imageSource() const {
    return QStringLiteral("qrc:/") + QuestAssetActorSource::flatImagePath(_assetKey);
}

} // namespace velmora
