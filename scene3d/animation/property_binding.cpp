/*
 * Turns a track name such as "Hips.position[x]" into a node and one of a fixed set of targets,
 * then copies floats between that property and a caller's buffer. The constructor parses the name,
 * looks the node up and picks a target from the property, index, track kind and value size. When
 * nothing fits, the binding stays unbound with a null node. From then on getValue and setValue
 * switch on the stored target alone, so the type checks made at construction are what their static
 * casts rely on.
 */
#include "scene3d/animation/property_binding.h"

#include "scene3d/core/object3d.h"
#include "scene3d/lights/light.h"
#include "scene3d/objects/drawable.h"

#include <cctype>

namespace scene3d {
namespace {

// Letters and digits both work; anything else, such as "w" or "3", gives -1, which the constructor
// treats as not bindable.
int componentIndex(std::string_view index) {
    if (index == "x" || index == "0")
        return 0;
    if (index == "y" || index == "1")
        return 1;
    if (index == "z" || index == "2")
        return 2;
    return -1;
}

// Guards the casts to Light in getValue and setValue. A new light type has to be listed here
// before its intensity or color can be driven.
bool isLight(const Object3D& node) {
    switch (node.type()) {
    case ObjectType::AmbientLight:
    case ObjectType::HemisphereLight:
    case ObjectType::DirectionalLight:
    case ObjectType::PointLight:
    case ObjectType::SpotLight:
        return true;
    default:
        return false;
    }
}

} // namespace

// Peels the name from its right end: index, property, "material", then directory prefixes.
// "Armature/Hips.position[y]" gives index "y", property "position" and node "Hips";
// "Arm.material.opacity" gives property "opacity", object "material" and node "Arm".
PropertyBinding::Path PropertyBinding::parseTrackName(std::string_view trackName) {
    Path path;
    std::string_view rest = trackName;
    if (!rest.empty() && rest.back() == ']') {
        const auto open = rest.rfind('[');
        if (open != std::string_view::npos) {
            // The 2 takes off both brackets: "position[x]" has size 11 and its '[' at 8, so one
            // character is taken from 9. A ']' without a '[' stays part of the property name.
            path.propertyIndex = std::string(rest.substr(open + 1, rest.size() - open - 2));
            rest = rest.substr(0, open);
        }
    }
    // Splitting at the last dot leaves earlier dots in the node name: "a.b.position" names node
    // "a.b".
    const auto dot = rest.rfind('.');
    if (dot == std::string_view::npos) {
        // Without a dot the whole text is the property and the node name stays empty, which
        // findNode resolves to the root.
        path.propertyName = std::string(rest);
        return path;
    }
    path.propertyName = std::string(rest.substr(dot + 1));
    std::string_view node = rest.substr(0, dot);
    constexpr std::string_view kMaterial = "material";
    if (node == kMaterial) {
        path.objectName = kMaterial;
        node = {};
    } else if (node.size() > kMaterial.size() &&
               node.substr(node.size() - kMaterial.size()) == kMaterial &&
               node[node.size() - kMaterial.size() - 1] == '.') {
        // The dot in front is required, so a node called "Rawmaterial" is not cut short.
        path.objectName = kMaterial;
        node = node.substr(0, node.size() - kMaterial.size() - 1);
    }
    const auto directory = node.find_last_of("/:");
    if (directory != std::string_view::npos) {
        node = node.substr(directory + 1);
    }
    path.nodeName = std::string(node);
    return path;
}

// The root is compared first, so it wins over a descendant of the same name. The constructor tests
// the result for null.
Object3D* PropertyBinding::findNode(Object3D& root, std::string_view nodeName) {
    if (nodeName.empty() || nodeName == "." || nodeName == root.name) {
        return &root;
    }
    return root.getObjectByName(nodeName);
}

// Removes the characters parseTrackName splits on: "Left Arm.001" becomes "Left_Arm001". Different
// names can end up equal, as "a.b" and "ab" do.
std::string PropertyBinding::sanitizeNodeName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        // isspace is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            out += '_';
        } else if (c != '[' && c != ']' && c != '.' && c != ':' && c != '/') {
            out += c;
        }
    }
    return out;
}

PropertyBinding::PropertyBinding(Object3D& root, std::string_view trackName, TrackKind kind,
                                 int valueSize) {
    const Path path = parseTrackName(trackName);
    _node = findNode(root, path.nodeName);
    if (_node == nullptr) {
        return;
    }
    const std::string& property = path.propertyName;
    const bool indexed = !path.propertyIndex.empty();
    Target target = Target::None;
    int size = 0;
    if (!path.objectName.empty()) {
        if (property == "opacity" && !indexed && kind == TrackKind::Number &&
            dynamic_cast<Drawable*>(_node) != nullptr) {
            // The dynamic_cast above proves the node is a Drawable, so the later accesses can use
            // static_cast.
            target = Target::MaterialOpacity;
            size = 1;
        }
    } else if ((property == "position" || property == "scale") && !indexed &&
               kind == TrackKind::Vector && valueSize == 3) {
        target = property == "position" ? Target::Position : Target::Scale;
        size = 3;
    } else if ((property == "position" || property == "scale") && indexed &&
               kind == TrackKind::Number && componentIndex(path.propertyIndex) >= 0) {
        target = property == "position" ? Target::PositionComponent : Target::ScaleComponent;
        _component = componentIndex(path.propertyIndex);
        size = 1;
    } else if (property == "quaternion" && !indexed && kind == TrackKind::Quaternion &&
               valueSize == 4) {
        target = Target::Quaternion;
        size = 4;
    } else if (property == "intensity" && !indexed && kind == TrackKind::Number &&
               isLight(*_node)) {
        target = Target::LightIntensity;
        size = 1;
    } else if (property == "color" && !indexed && kind == TrackKind::Vector && valueSize == 3 &&
               isLight(*_node)) {
        target = Target::LightColor;
        size = 3;
    }
    // Number and Vector tracks must match the target's size, so "opacity" with three values per
    // key is refused. Quaternion tracks had their size of 4 checked above.
    if (target == Target::None || (kind != TrackKind::Quaternion && valueSize != size)) {
        // Clearing the node keeps node() in agreement with isBound() when the node exists but the
        // property does not fit.
        _node = nullptr;
        return;
    }
    _target = target;
    _valueSize = size;
}

// `out` needs room for valueSize() floats; an unbound binding leaves it untouched.
void PropertyBinding::getValue(float* out) const {
    switch (_target) {
    case Target::None:
        return;
    case Target::Position:
        out[0] = _node->position.x;
        out[1] = _node->position.y;
        out[2] = _node->position.z;
        return;
    case Target::Scale:
        out[0] = _node->scale.x;
        out[1] = _node->scale.y;
        out[2] = _node->scale.z;
        return;
    case Target::Quaternion: {
        const glm::quat& q = _node->quaternion();
        out[0] = q.x;
        out[1] = q.y;
        out[2] = q.z;
        out[3] = q.w;
        return;
    }
    case Target::PositionComponent:
        out[0] = _node->position[_component];
        return;
    case Target::ScaleComponent:
        out[0] = _node->scale[_component];
        return;
    case Target::MaterialOpacity: {
        const Material* material = static_cast<Drawable*>(_node)->material();
        // A drawable without a material reads as fully opaque.
        out[0] = material != nullptr ? material->opacity : 1.0f;
        return;
    }
    case Target::LightIntensity:
        out[0] = static_cast<Light*>(_node)->intensity;
        return;
    case Target::LightColor: {
        const Color& c = static_cast<Light*>(_node)->color;
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        return;
    }
    }
}

// Reads valueSize() floats in the layout getValue writes, so a saved value can be written straight
// back. The method is const because only the node changes, not the binding.
void PropertyBinding::setValue(const float* in) const {
    switch (_target) {
    case Target::None:
        return;
    case Target::Position:
        _node->position = {in[0], in[1], in[2]};
        return;
    case Target::Scale:
        _node->scale = {in[0], in[1], in[2]};
        return;
    case Target::Quaternion:
        // The buffer order is x, y, z, w, while this glm constructor takes w first.
        _node->setQuaternion(glm::quat(in[3], in[0], in[1], in[2]));
        return;
    case Target::PositionComponent:
        _node->position[_component] = in[0];
        return;
    case Target::ScaleComponent:
        _node->scale[_component] = in[0];
        return;
    case Target::MaterialOpacity:
        if (Material* material = static_cast<Drawable*>(_node)->material()) {
            material->opacity = in[0];
        }
        return;
    case Target::LightIntensity:
        static_cast<Light*>(_node)->intensity = in[0];
        return;
    case Target::LightColor:
        static_cast<Light*>(_node)->color = Color::linear(in[0], in[1], in[2]);
        return;
    }
}

} // namespace scene3d
