/*
 * Turns each animation of a model into a clip, reading key times and values through the accessor
 * reader it is given. A channel is first checked for its path, target node and track name, and
 * only then is its data read, so a skipped channel takes nothing from the value budget. A channel
 * that fails a check throws, which abandons the clips built so far.
 */
#include "scene3d/loaders/gltf_animations.h"

#include "scene3d/animation/tracks/quaternion_keyframe_track.h"
#include "scene3d/animation/tracks/vector_keyframe_track.h"

namespace scene3d::gltf {
namespace {

// An empty name counts as linear, the glTF default; an unknown one throws.
Interpolation interpolationOf(const std::string& name) {
    if (name.empty() || name == "LINEAR") {
        return Interpolation::Linear;
    }
    if (name == "STEP") {
        return Interpolation::Discrete;
    }
    if (name == "CUBICSPLINE") {
        return Interpolation::CubicSpline;
    }
    throw LoadFailure("animation interpolation " + name + " is not supported");
}

} // namespace

std::vector<std::shared_ptr<AnimationClip>>
readAnimations(const tinygltf::Model& model, Accessors& accessors,
               const std::function<std::optional<std::string>(int node)>& trackNodeName) {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (std::size_t a = 0; a < model.animations.size(); ++a) {
        const tinygltf::Animation& animation = model.animations[a];
        std::vector<KeyframeTrack> tracks;
        for (const tinygltf::AnimationChannel& channel : animation.channels) {
            const tinygltf::AnimationSampler& sampler =
                at(animation.samplers, channel.sampler, "animation sampler");
            const std::string& path = channel.target_path;
            if (path == "weights") {
                continue;
            }
            const bool rotation = path == "rotation";
            if (!rotation && path != "translation" && path != "scale") {
                throw LoadFailure("animation path " + path + " is not supported");
            }
            if (channel.target_node < 0) {
                continue;
            }
            // Called only for its range check, so trackNodeName is never given an index outside
            // the node list.
            at(model.nodes, channel.target_node, "animated node");
            const std::optional<std::string> node = trackNodeName(channel.target_node);
            if (!node) {
                continue;
            }
            const Interpolation interpolation = interpolationOf(sampler.interpolation);
            int keyCount = 0;
            // The integers flag stays off, so key times and values must be float or normalised.
            std::vector<float> times = accessors.floats(sampler.input, 1, &keyCount);
            int valueCount = 0;
            std::vector<float> values =
                accessors.floats(sampler.output, rotation ? 4 : 3, &valueCount);
            // A cubic spline key stores an in-tangent, a value and an out-tangent, so 4 keys need
            // 12 output elements, against 4 in the other modes. Elements are counted here, not
            // single floats.
            const int perKey = interpolation == Interpolation::CubicSpline ? 3 : 1;
            if (keyCount == 0 || valueCount != keyCount * perKey) {
                throw LoadFailure("animation " + std::to_string(a) +
                                  " has values that do not match its key times");
            }
            const std::string name = *node + (rotation                ? ".quaternion"
                                              : path == "translation" ? ".position"
                                                                      : ".scale");
            if (rotation) {
                tracks.push_back(QuaternionKeyframeTrack(name, std::move(times), std::move(values),
                                                         interpolation));
            } else {
                tracks.push_back(
                    VectorKeyframeTrack(name, std::move(times), std::move(values), interpolation));
            }
            // Runs on the stored track, since times and values have been moved into it; an empty
            // reason means it passed.
            if (std::string reason = tracks.back().validate(); !reason.empty()) {
                throw LoadFailure("animation " + std::to_string(a) + ": " + reason);
            }
        }
        const std::string name =
            animation.name.empty() ? "animation_" + std::to_string(a) : animation.name;
        // Added even if every channel was skipped, so clip i always belongs to animation i.
        clips.push_back(std::make_shared<AnimationClip>(name, -1.0f, std::move(tracks)));
    }
    return clips;
}

} // namespace scene3d::gltf
