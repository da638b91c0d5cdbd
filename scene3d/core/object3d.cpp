/*
 * Implements the scene tree: local transforms, world matrices, ownership of children, searches and
 * cloning. Position, quaternion and scale form the local matrix, and a parent's world matrix times
 * that gives the node's own, so parents must be refreshed before children. The world-space getters
 * read the last computed matrix and don't refresh it; after moving a node, run an update before
 * relying on them. Cloning builds the whole copy first and only then redirects references between
 * its nodes.
 */
#include "scene3d/core/object3d.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace scene3d {
namespace {

std::atomic<std::uint64_t> g_nextId{1};

// Rotation whose -z looks from `eye` to `target` (three.js Matrix4.lookAt).
glm::mat4 lookRotation(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 z = eye - target;
    // When eye and target coincide there is no direction to normalize, so +z is used.
    if (glm::dot(z, z) < 1e-12f) {
        z = {0, 0, 1};
    }
    z = glm::normalize(z);
    glm::vec3 x = glm::cross(up, z);
    // With `up` parallel to the view direction the cross product vanishes and gives no side axis.
    // Tilting z slightly fixes that; the tilt goes into x when `up` lies along z, because changing
    // z would leave the two parallel. For up = z = (0,1,0), the tilted z yields x = (1,0,0).
    if (glm::dot(x, x) < 1e-12f) {
        glm::vec3 nudged = z;
        if (std::abs(up.z) == 1.0f) {
            nudged.x += 0.0001f;
        } else {
            nudged.z += 0.0001f;
        }
        z = glm::normalize(nudged);
        x = glm::cross(up, z);
    }
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0);
    m[1] = glm::vec4(y, 0);
    m[2] = glm::vec4(z, 0);
    return m;
}

} // namespace

Object3D::Object3D() : _id(g_nextId++) {}

Object3D::~Object3D() = default;

// Euler angles and quaternion describe the same rotation and must change together; the matrices
// are built from the quaternion alone.
void Object3D::setRotation(const Euler& rotation) {
    _rotation = rotation;
    _quaternion = rotation.toQuaternion();
}

void Object3D::setQuaternion(const glm::quat& q) {
    _quaternion = glm::normalize(q);
    // The angles are re-derived in the node's current order, so a chosen order outlives quaternion
    // changes.
    _rotation = Euler::fromQuaternion(_quaternion, _rotation.order);
}

void Object3D::rotateOnAxis(const glm::vec3& axis, float angle) {
    // Multiplying on the right applies the turn before the existing rotation, hence about the
    // node's own axis.
    setQuaternion(_quaternion * glm::angleAxis(angle, axis));
}

void Object3D::rotateOnWorldAxis(const glm::vec3& axis, float angle) {
    // Multiplying on the left turns about the parent's axes, which match the world's as long as no
    // ancestor is rotated.
    setQuaternion(glm::angleAxis(angle, axis) * _quaternion);
}

// The axis is turned by the rotation but not scaled, so `distance` is in the parent's units for a
// unit-length axis.
void Object3D::translateOnAxis(const glm::vec3& axis, float distance) {
    position += (_quaternion * axis) * distance;
}

void Object3D::lookAt(const glm::vec3& worldTarget) {
    // The ancestors may have moved since the last update, and both the world position and the
    // parent's rotation are read below.
    updateWorldMatrix(true, false);
    const glm::vec3 worldPosition(_matrixWorld[3]);
    // lookRotation points -z at its second argument; swapping the two points makes +z face the
    // target instead.
    const glm::mat4 rotationMatrix = facesNegativeZ()
                                         ? lookRotation(worldPosition, worldTarget, up)
                                         : lookRotation(worldTarget, worldPosition, up);
    glm::quat q = glm::quat_cast(rotationMatrix);
    if (_parent != nullptr) {
        // World rotation is parent times local, so the parent's inverse turns the wanted world
        // rotation into a local one.
        q = glm::inverse(_parent->getWorldQuaternion()) * q;
    }
    setQuaternion(q);
}

void Object3D::applyMatrix(const glm::mat4& m) {
    glm::vec3 skew;
    glm::vec4 perspective;
    glm::quat q;
    // Skew and perspective are dropped, so a sheared matrix isn't reproduced exactly. The local
    // matrix itself is left for updateMatrix() to rebuild.
    glm::decompose(m, scale, q, position, skew, perspective);
    setQuaternion(q);
}

void Object3D::updateMatrix() {
    glm::mat4 m = glm::mat4_cast(_quaternion);
    // Scaling the rotation's columns equals rotation times scale, so a point is scaled first, then
    // rotated, then moved.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    _matrix = m;
}

// Refreshes the whole subtree whatever `force` says. The parent's world matrix is taken as it
// stands, so starting below the root needs ancestors that are up to date.
void Object3D::updateMatrixWorld(bool force) {
    (void)force;
    if (matrixAutoUpdate) {
        updateMatrix();
    }
    _matrixWorld = _parent != nullptr ? _parent->_matrixWorld * _matrix : _matrix;
    for (auto& child : _children) {
        child->updateMatrixWorld(true);
    }
}

void Object3D::updateWorldMatrix(bool updateParents, bool updateChildren) {
    // The recursion climbs to the root first, so each world matrix is built on a fresh parent.
    if (updateParents && _parent != nullptr) {
        _parent->updateWorldMatrix(true, false);
    }
    if (matrixAutoUpdate) {
        updateMatrix();
    }
    _matrixWorld = _parent != nullptr ? _parent->_matrixWorld * _matrix : _matrix;
    if (updateChildren) {
        for (auto& child : _children) {
            child->updateWorldMatrix(false, true);
        }
    }
}

void Object3D::addChild(std::unique_ptr<Object3D> child) {
    if (!child || child.get() == this) {
        return;
    }
    child->_parent = this;
    _children.push_back(std::move(child));
}

std::unique_ptr<Object3D> Object3D::remove(Object3D* child) {
    auto it = std::find_if(_children.begin(), _children.end(),
                           [child](const auto& owned) { return owned.get() == child; });
    if (it == _children.end()) {
        return nullptr;
    }
    // Ownership is moved out before the erase, which would otherwise destroy the node.
    std::unique_ptr<Object3D> removed = std::move(*it);
    _children.erase(it);
    removed->_parent = nullptr;
    return removed;
}

// The result owns the node, so discarding it destroys the node and its subtree. A root returns
// null.
std::unique_ptr<Object3D> Object3D::removeFromParent() {
    return _parent != nullptr ? _parent->remove(this) : nullptr;
}

// Returns null without changing anything if the node is null, is this node, has no parent to take
// ownership from, or is an ancestor of this one.
Object3D* Object3D::attach(Object3D* node) {
    if (node == nullptr || node == this || node->_parent == nullptr) {
        return nullptr;
    }
    for (const Object3D* ancestor = this; ancestor != nullptr; ancestor = ancestor->_parent) {
        if (ancestor == node) {
            return nullptr; // would make a cycle
        }
    }
    updateWorldMatrix(true, false);
    node->updateWorldMatrix(true, false);
    // Both world matrices must be fresh here. With this node at x = 10 and the other at world x =
    // 12, the new local x is 2.
    const glm::mat4 local = glm::inverse(_matrixWorld) * node->_matrixWorld;
    std::unique_ptr<Object3D> owned = node->removeFromParent();
    owned->applyMatrix(local);
    // Done explicitly because the update below skips nodes whose matrixAutoUpdate is off.
    owned->updateMatrix();
    addChild(std::move(owned));
    node->updateWorldMatrix(false, true);
    return node;
}

Object3D* Object3D::getObjectByName(std::string_view wanted) {
    return const_cast<Object3D*>(std::as_const(*this).getObjectByName(wanted));
}

// Searches depth first, starting with this node, and returns the first match; names need not be
// unique.
const Object3D* Object3D::getObjectByName(std::string_view wanted) const {
    if (name == wanted) {
        return this;
    }
    for (const auto& child : _children) {
        if (const Object3D* found = child->getObjectByName(wanted)) {
            return found;
        }
    }
    return nullptr;
}

Object3D* Object3D::getObjectById(std::uint64_t wanted) {
    if (_id == wanted) {
        return this;
    }
    for (auto& child : _children) {
        if (Object3D* found = child->getObjectById(wanted)) {
            return found;
        }
    }
    return nullptr;
}

void Object3D::traverse(const std::function<void(Object3D&)>& visit) {
    visit(*this);
    // The index and the re-read size let the callback add children, which are then visited too; an
    // iterator could dangle. Removing children during the walk can make it skip siblings.
    for (std::size_t i = 0; i < _children.size(); ++i) {
        _children[i]->traverse(visit);
    }
}

void Object3D::traverse(const std::function<void(const Object3D&)>& visit) const {
    visit(*this);
    for (const auto& child : _children) {
        std::as_const(*child).traverse(visit);
    }
}

// A hidden node hides its whole subtree, even children marked visible. Ancestors of the starting
// node aren't checked.
void Object3D::traverseVisible(const std::function<void(Object3D&)>& visit) {
    if (!visible) {
        return;
    }
    visit(*this);
    for (std::size_t i = 0; i < _children.size(); ++i) {
        _children[i]->traverseVisible(visit);
    }
}

glm::vec3 Object3D::getWorldPosition() const {
    return glm::vec3(_matrixWorld[3]);
}

glm::quat Object3D::getWorldQuaternion() const {
    glm::vec3 s, t, skew;
    glm::vec4 perspective;
    glm::quat q;
    glm::decompose(_matrixWorld, s, q, t, skew, perspective);
    return glm::normalize(q);
}

// Column lengths can't be negative, so a mirrored scale of -2 reads as 2.
glm::vec3 Object3D::getWorldScale() const {
    return {glm::length(glm::vec3(_matrixWorld[0])), glm::length(glm::vec3(_matrixWorld[1])),
            glm::length(glm::vec3(_matrixWorld[2]))};
}

glm::vec3 Object3D::getWorldDirection() const {
    const glm::vec3 z = glm::normalize(glm::vec3(_matrixWorld[2]));
    return facesNegativeZ() ? -z : z;
}

glm::vec3 Object3D::localToWorld(const glm::vec3& point) const {
    return glm::vec3(_matrixWorld * glm::vec4(point, 1.0f));
}

glm::vec3 Object3D::worldToLocal(const glm::vec3& point) const {
    return glm::vec3(glm::inverse(_matrixWorld) * glm::vec4(point, 1.0f));
}

std::unique_ptr<Object3D> Object3D::clone(bool recursive) const {
    std::unique_ptr<Object3D> copy = cloneTree(recursive);
    if (recursive) {
        CloneMap map;
        mapClone(*this, *copy, map);
        // Relinking waits for the full map, since a node may refer to another that comes later in
        // the tree.
        copy->traverse([&map](Object3D& node) { node.relinkClone(map); });
    }
    return copy;
}

std::unique_ptr<Object3D> Object3D::cloneTree(bool recursive) const {
    std::unique_ptr<Object3D> copy = cloneSelf();
    if (recursive) {
        for (const auto& child : _children) {
            copy->addChild(child->cloneTree(true));
        }
    }
    return copy;
}

// Pairs nodes by child position, which relies on cloneTree adding children in source order.
void Object3D::mapClone(const Object3D& source, Object3D& copy, CloneMap& map) {
    map.nodes.emplace(&source, &copy);
    for (std::size_t i = 0; i < source._children.size() && i < copy._children.size(); ++i) {
        mapClone(*source._children[i], *copy._children[i], map);
    }
}

std::unique_ptr<Object3D> Object3D::cloneSelf() const {
    auto copy = std::make_unique<Object3D>();
    copy->copyBaseFrom(*this);
    return copy;
}

// Id, parent and children are left out, as they belong to the copy's own place in a tree. The
// matrices are included so the copy has usable ones before its first update.
void Object3D::copyBaseFrom(const Object3D& source) {
    name = source.name;
    position = source.position;
    scale = source.scale;
    up = source.up;
    visible = source.visible;
    castShadow = source.castShadow;
    receiveShadow = source.receiveShadow;
    frustumCulled = source.frustumCulled;
    matrixAutoUpdate = source.matrixAutoUpdate;
    renderOrder = source.renderOrder;
    userData = source.userData;
    _rotation = source._rotation;
    _quaternion = source._quaternion;
    _matrix = source._matrix;
    _matrixWorld = source._matrixWorld;
}

} // namespace scene3d
