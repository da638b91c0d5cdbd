#pragma once

// Private to the glTF loader: a model's animations as clips.
#include "scene3d/animation/animation_clip.h"
#include "scene3d/loaders/gltf_accessors.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scene3d::gltf {

// One clip per animation, one track per channel ("<node name>.position",
// ".quaternion" or ".scale"). `trackNodeName` gives the name a channel's
// target node answers to, or none for a node outside the scene (the channel
// is left out). Morph-target weights are not supported and left out.
std::vector<std::shared_ptr<AnimationClip>>
readAnimations(const tinygltf::Model& model, Accessors& accessors,
               const std::function<std::optional<std::string>(int node)>& trackNodeName);

} // namespace scene3d::gltf
