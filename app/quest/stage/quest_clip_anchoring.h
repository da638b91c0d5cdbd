#pragma once

#include "scene3d/animation/animation_clip.h"

#include <memory>
#include <optional>
#include <string>

namespace scene3d {
class Object3D;
}

namespace velmora {

// Keeps an actor on its slot: tracks that would carry the model's root,
// armature, hips or scene node away are dropped or pinned to the rest pose.
// Cubic-spline tracks keep their interpolation: their values are moved and
// their tangents kept (a shift) or flattened (a freeze), never read as keys.
namespace QuestClipAnchoring {

enum class RestProperty { position, scale };

// "<old name>_anchored", the old duration, the anchored tracks.
std::shared_ptr<scene3d::AnimationClip> anchorClip(const scene3d::AnimationClip& clip,
                                                   const scene3d::Object3D& root);
scene3d::KeyframeTrack anchorTrack(const scene3d::KeyframeTrack& track, const scene3d::Object3D& root);

bool isRootMotionTrack(const std::string& name);
// After the last "." ("/" counts as "."), lower case; none when absent or last.
std::optional<std::string> trackPropertyName(const std::string& name);
// Before the last ".", case kept; none when the "." is first or absent.
std::optional<std::string> trackNodeName(const std::string& name);
// Depth first, a node before its children: the first whose name equals `name`
// or its last "."-separated part, or whose id equals it.
const scene3d::Object3D* findNodeByName(const scene3d::Object3D& root, const std::string& name);

void freezeVectorTrackToRestNode(scene3d::KeyframeTrack& track, const scene3d::Object3D& root,
                                 RestProperty property);
void freezeRootRotationTrack(scene3d::KeyframeTrack& track);
void anchorVectorTrackToRestNode(scene3d::KeyframeTrack& track, const scene3d::Object3D& root,
                                 RestProperty property);

} // namespace QuestClipAnchoring

} // namespace velmora
