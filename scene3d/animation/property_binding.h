#pragma once

#include "scene3d/animation/keyframe_track.h"

#include <string>
#include <string_view>

namespace scene3d {

class Object3D;

// Connects a track name to the property it drives in a node tree: the node is
// found by name under the root (the root itself for an empty name), the
// property is "position", "scale", "quaternion", one component of the first
// two ("position[y]"), "material.opacity", or a light's "intensity" and
// "color". Keeps a raw pointer: the node must outlive the binding.
class PropertyBinding {
public:
    struct Path {
        std::string nodeName;
        std::string objectName; // "material" or empty
        std::string propertyName;
        std::string propertyIndex; // "x", "1", ... or empty
    };
    // "Armature/Hips.position" names node "Hips": directory prefixes before '/' or ':' are dropped.
    static Path parseTrackName(std::string_view trackName);
    // The root when the name is empty or the root's own, else the first
    // descendant of that name, depth first.
    static Object3D* findNode(Object3D& root, std::string_view nodeName);
    // A name usable in a track: whitespace becomes '_', the reserved []./: go.
    static std::string sanitizeNodeName(std::string_view name);

    PropertyBinding(Object3D& root, std::string_view trackName, TrackKind kind, int valueSize);

    // False when the node is missing or the property does not take this kind of track.
    bool isBound() const { return _target != Target::None; }
    Object3D* node() const { return _node; }
    int valueSize() const { return _valueSize; }
    void getValue(float* out) const;
    void setValue(const float* in) const;

private:
    enum class Target {
        None,
        Position,
        Scale,
        Quaternion,
        PositionComponent,
        ScaleComponent,
        MaterialOpacity,
        LightIntensity,
        LightColor
    };
    Object3D* _node = nullptr;
    Target _target = Target::None;
    int _component = 0;
    int _valueSize = 0;
};

} // namespace scene3d
