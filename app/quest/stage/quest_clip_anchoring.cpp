/*
 * Rewrites animation tracks by node name so that playing a clip leaves the model's top nodes near
 * their rest transform. anchorClip filters out some tracks by name and passes the others to
 * anchorTrack, which splits each name into node and property and chooses between freezing,
 * shifting and plain copying. The freeze and shift functions edit the copied values in place
 * through forEachKey, which hides the difference between plain and cubic-spline key layouts. Rest
 * positions and scales come from the node found under the given root, while rotations are held at
 * the track's own first key.
 */
#include "app/quest/stage/quest_clip_anchoring.h"

#include "scene3d/core/object3d.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

namespace velmora::QuestClipAnchoring {

namespace {

using scene3d::Interpolation;
using scene3d::KeyframeTrack;
using scene3d::TrackKind;

// Lets one search for the last dot serve both separators: "Armature/Hips/position" becomes
// "Armature.Hips.position".
std::string normalised(const std::string& name) {
    std::string out = name;
    std::replace(out.begin(), out.end(), '/', '.');
    return out;
}

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string nodeSegment(const std::string& nodeName) {
    const auto dot = nodeName.rfind('.');
    return lower(dot == std::string::npos ? nodeName : nodeName.substr(dot + 1));
}

// Reads the transform the node holds at the moment of the call, so the model must still be in its
// rest pose. Without a matching node the fallback is neutral: 0 for position, 1 for scale.
glm::vec3 restValue(const scene3d::Object3D& root, const std::string& trackName, RestProperty property) {
    const auto nodeName = trackNodeName(trackName);
    const scene3d::Object3D* node = nodeName ? findNodeByName(root, *nodeName) : nullptr;
    if (property == RestProperty::position) {
        return node ? node->position : glm::vec3(0.0f);
    }
    return node ? node->scale : glm::vec3(1.0f);
}

// Visits the value of every key: for a cubic spline the middle of its
// in-tangent, value, out-tangent; the tangents are handed over too.
void forEachKey(KeyframeTrack& track, int valueSize,
                const std::function<void(float* value, float* inTangent, float* outTangent)>& visit) {
    const bool spline = track.interpolation() == Interpolation::CubicSpline;
    // A spline key is three times as wide as its value. For valueSize 3 the stride is 9: floats 0
    // to 2 are the in-tangent, 3 to 5 the value, 6 to 8 the out-tangent. Leftover floats that
    // don't fill a whole stride are not visited.
    const std::size_t stride = static_cast<std::size_t>(spline ? 3 * valueSize : valueSize);
    for (std::size_t at = 0; at + stride <= track.values.size(); at += stride) {
        float* key = track.values.data() + at;
        if (spline) {
            visit(key + valueSize, key, key + 2 * valueSize);
        } else {
            visit(key, nullptr, nullptr);
        }
    }
}

void flatten(float* tangent, int size) {
    if (tangent != nullptr) {
        std::fill(tangent, tangent + size, 0.0f);
    }
}

} // namespace

// Only the end of the name counts, so "Rig/Armature.position" matches, and so does
// "subroot.scale". Rotation tracks and names ending in "translation" do not match and go on to
// anchorTrack.
bool isRootMotionTrack(const std::string& name) {
    const std::string n = lower(normalised(name));
    return endsWith(n, "armature.position") || endsWith(n, "armature.scale") || endsWith(n, "root.position") ||
           endsWith(n, "root.scale");
}

std::optional<std::string> trackPropertyName(const std::string& name) {
    const std::string n = normalised(name);
    const auto dot = n.rfind('.');
    if (dot == std::string::npos || dot + 1 == n.size()) {
        return std::nullopt;
    }
    return lower(n.substr(dot + 1));
}

std::optional<std::string> trackNodeName(const std::string& name) {
    const std::string n = normalised(name);
    const auto dot = n.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return std::nullopt;
    }
    return n.substr(0, dot);
}

const scene3d::Object3D* findNodeByName(const scene3d::Object3D& root, const std::string& name) {
    const auto dot = name.rfind('.');
    const std::string last = dot == std::string::npos ? name : name.substr(dot + 1);
    const std::function<const scene3d::Object3D*(const scene3d::Object3D&)> visit =
        [&](const scene3d::Object3D& node) -> const scene3d::Object3D* {
        if (node.name == name || node.name == last || std::to_string(node.id()) == name) {
            return &node;
        }
        for (const auto& child : node.children()) {
            if (const scene3d::Object3D* found = visit(*child)) {
                return found;
            }
        }
        return nullptr;
    };
    return visit(root);
}

void freezeVectorTrackToRestNode(KeyframeTrack& track, const scene3d::Object3D& root, RestProperty property) {
    if (track.values.size() < 3) {
        return;
    }
    const glm::vec3 rest = restValue(root, track.name, property);
    forEachKey(track, 3, [&](float* value, float* in, float* out) {
        value[0] = rest.x;
        value[1] = rest.y;
        value[2] = rest.z;
        // Equal keys alone don't hold a spline still: a non-zero tangent would make the curve
        // swing out between two identical values.
        flatten(in, 3);
        flatten(out, 3);
    });
}

void freezeRootRotationTrack(KeyframeTrack& track) {
    const std::size_t count = track.values.size();
    int size = 0;
    // The stored count of a spline includes tangents, so its value size is taken from the track.
    // Other tracks are judged by divisibility, four before three: 8 floats are two keys of four, 9
    // are three keys of three, and 12 are read as three keys of four. A count that fits neither
    // leaves the track unchanged.
    if (track.interpolation() == Interpolation::CubicSpline) {
        size = track.getValueSize();
    } else if (count >= 4 && count % 4 == 0) {
        size = 4;
    } else if (count >= 3 && count % 3 == 0) {
        size = 3;
    }
    if (size == 0) {
        return;
    }
    std::vector<float> first;
    forEachKey(track, size, [&](float* value, float* in, float* out) {
        // The first value is copied out once and then written over each key, so the node keeps the
        // turn the clip starts with, not its rest rotation.
        if (first.empty()) {
            first.assign(value, value + size);
        }
        std::copy(first.begin(), first.end(), value);
        flatten(in, size);
        flatten(out, size);
    });
}

void anchorVectorTrackToRestNode(KeyframeTrack& track, const scene3d::Object3D& root, RestProperty property) {
    if (track.values.size() < 3) {
        return;
    }
    const glm::vec3 rest = restValue(root, track.name, property);
    std::optional<glm::vec3> first;
    forEachKey(track, 3, [&](float* value, float* in, float* out) {
        if (!first) {
            first = glm::vec3(value[0], value[1], value[2]);
        }
        for (int k = 0; k < 3; ++k) {
            if (property == RestProperty::position) {
                // Shifts the whole curve so that its first key lands on the rest position: with
                // first 2 and rest 5, a key of 3 becomes 6. Tangents stay as they are, because
                // adding a constant doesn't change a slope.
                value[k] = value[k] - (*first)[k] + rest[k];
                continue;
            }
            const float base = (*first)[k];
            // A first key at or near zero can't be a divisor, so this one component is pinned to
            // rest in each key and its tangents are zeroed. The other components are still scaled.
            if (base == 0.0f || std::abs(base) < 0.000001f) {
                value[k] = rest[k];
                flatten(in ? in + k : nullptr, 1);
                flatten(out ? out + k : nullptr, 1);
            } else {
                // Scale is corrected by ratio, keeping relative growth: with first 2 and rest 1
                // the factor is 0.5, so a key of 3 becomes 1.5. Tangents take the same factor,
                // since multiplying a curve multiplies its slope.
                const float factor = rest[k] / base;
                value[k] *= factor;
                if (in != nullptr) {
                    in[k] *= factor;
                    out[k] *= factor;
                }
            }
        }
    });
}

KeyframeTrack anchorTrack(const KeyframeTrack& track, const scene3d::Object3D& root) {
    const TrackKind kind = track.kind() == TrackKind::Vector || track.kind() == TrackKind::Quaternion
                               ? track.kind()
                               : TrackKind::Number;
    KeyframeTrack copy(kind, track.name, track.times, track.values, track.interpolation());
    const auto property = trackPropertyName(track.name);
    const auto node = trackNodeName(track.name);
    if (!property || !node) {
        return copy;
    }
    const std::string segment = nodeSegment(*node);
    const bool isMove = *property == "position" || *property == "translation";
    const bool isTurn = *property == "quaternion" || *property == "rotation";
    const bool isScale = *property == "scale";
    // Only the last part of the node name is compared, in lower case, so "Rig.Armature.Hips"
    // counts as hips. These nodes lose all movement, turning and scaling.
    if ((isMove || isTurn || isScale) &&
        (segment == "armature" || segment == "char1" || segment == "hips" || segment == "scene")) {
        if (isMove) {
            freezeVectorTrackToRestNode(copy, root, RestProperty::position);
        } else if (isScale) {
            freezeVectorTrackToRestNode(copy, root, RestProperty::scale);
        } else {
            freezeRootRotationTrack(copy);
        }
    } else if (segment == "hips" || segment == "root") {
        // Root movement is shifted, not frozen, so its travel relative to the first key survives.
        // From anchorClip this is reached by "root.translation", as "root.position" has already
        // been dropped there.
        if (isMove) {
            anchorVectorTrackToRestNode(copy, root, RestProperty::position);
        } else if (isTurn) {
            freezeRootRotationTrack(copy);
        }
    }
    return copy;
}

std::shared_ptr<scene3d::AnimationClip> anchorClip(const scene3d::AnimationClip& clip, const scene3d::Object3D& root) {
    std::vector<KeyframeTrack> tracks;
    for (const KeyframeTrack& track : clip.tracks) {
        if (!isRootMotionTrack(track.name)) {
            tracks.push_back(anchorTrack(track, root));
        }
    }
    // The old duration is passed on explicitly, so dropping tracks, even the longest one, doesn't
    // shorten the clip.
    return std::make_shared<scene3d::AnimationClip>(clip.name + "_anchored", clip.duration, std::move(tracks));
}

} // namespace velmora::QuestClipAnchoring
